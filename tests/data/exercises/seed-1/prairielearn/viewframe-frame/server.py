# The variants of one kind of problem from the exercise set 1, each
# with its statement, its worked solution and its key: the library's exact
# floats, written in the shortest form that reads back as the same float.
VARIANTS = [
    {
        "statement": "The camera stands at (1, 3, 5) and looks at (0, 0, 2) (WorldUp (0, 1, 0)). Give its frame U, V, N and the translation m9, m10, m11, each to two decimals.",
        "solution": "The frame step by step, in the library's own floats:\nD     Look From - Look At                 (1, 3, 3)\n|D|   length of D: sqrt(D . D)            4.358899\nN     -D / |D|: unit, toward Look At      (-0.22941573, -0.6882472, -0.6882472)\nN     renormalized by the dot product     (-0.22941573, -0.6882472, -0.6882472)\nd     WorldUp . N, WorldUp = (0, 1, 0)    -0.6882472\nV'    WorldUp - d N: less its part on N   (-0.15789473, 0.5263158, -0.47368422)\nV     V' / |V'|                           (-0.21764286, 0.72547626, -0.65292865)\nU     V x N, normalized                   (-0.9486833, 1.38496725e-08, 0.31622776)\nU.V   |U . V|: 0 where orthogonal         7.02693309095892e-09\nV.N   |V . N|: 0 where orthogonal         2.3375170687955915e-09\nU.N   |U . N|: 0 where orthogonal         7.407037733164756e-09\nm[9]  -(U . Look From): translation on U  -0.6324555\nm[10] -(V . Look From): translation on V  1.3058573\nm[11] -(N . Look From): translation on N  5.7353935\n\nView matrix (rows U | m[9], V | m[10], N | m[11]):\nU   -0.9486833  1.38496725e-08   0.31622776  | -0.6324555\nV  -0.21764286      0.72547626  -0.65292865  |  1.3058573\nN  -0.22941573      -0.6882472   -0.6882472  |  5.7353935\n\nKey:\nU.x = -0.95 (exact -0.9486833, -0x1.e5b9d2p-1)\nU.y = 0.00 (exact 1.38496725e-08, 0x1.dbdf02p-27)\nU.z = 0.32 (exact 0.31622776, 0x1.43d136p-2)\nV.x = -0.22 (exact -0.21764286, -0x1.bdbb8ap-3)\nV.y = 0.73 (exact 0.72547626, 0x1.7371ap-1)\nV.z = -0.65 (exact -0.65292865, -0x1.4e4caap-1)\nN.x = -0.23 (exact -0.22941573, -0x1.d5d7eap-3)\nN.y = -0.69 (exact -0.6882472, -0x1.6061fp-1)\nN.z = -0.69 (exact -0.6882472, -0x1.6061fp-1)\nm9 = -0.63 (exact -0.6324555, -0x1.43d136p-1)\nm10 = 1.31 (exact 1.3058573, 0x1.4e4caap+0)\nm11 = 5.74 (exact 5.7353935, 0x1.6f10bp+2)\n",
        "answers": {"U_x": -0.9486833, "U_y": 1.38496725e-08, "U_z": 0.31622776, "V_x": -0.21764286, "V_y": 0.72547626, "V_z": -0.65292865, "N_x": -0.22941573, "N_y": -0.6882472, "N_z": -0.6882472, "m9": -0.6324555, "m10": 1.3058573, "m11": 5.7353935},
    },
]


def generate(data):
    """One variant, the same for the same variant seed."""
    variant = VARIANTS[int(data["variant_seed"]) % len(VARIANTS)]
    data["params"]["statement"] = variant["statement"]
    data["params"]["solution"] = variant["solution"]
    for name, value in variant["answers"].items():
        data["correct_answers"][name] = value
