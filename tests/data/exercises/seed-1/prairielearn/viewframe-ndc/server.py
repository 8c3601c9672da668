# The variants of one kind of problem from the exercise set 1, each
# with its statement, its worked solution and its key: the library's exact
# floats, written in the shortest form that reads back as the same float.
VARIANTS = [
    {
        "statement": "The camera stands at (5, -1, -5) and looks at (1, -2, 3) (WorldUp (0, 1, 0)). In Direct3D's conventions (left-handed, NDC depth 0 to 1, NDC y up) the perspective projection has a vertical field of view of 90 degrees, aspect 500 / 400, near 1 and far 100. Give the normalized device coordinates ndc.x, ndc.y, ndc.z of the point (2, -3, 1), each to two decimals.",
        "solution": "The frame step by step, in the library's own floats:\nD     Look From - Look At                 (4, 1, -8)\n|D|   length of D: sqrt(D . D)            9\nN     -D / |D|: unit, toward Look At      (-0.44444445, -0.11111111, 0.8888889)\nN     renormalized by the dot product     (-0.44444445, -0.11111111, 0.8888889)\nd     WorldUp . N, WorldUp = (0, 1, 0)    -0.11111111\nV'    WorldUp - d N: less its part on N   (-0.049382716, 0.9876543, 0.09876543)\nV     V' / |V'|                           (-0.0496904, 0.99380803, 0.0993808)\nU     V x N, normalized                   (0.89442724, 0, 0.44721362)\nU.V   |U . V|: 0 where orthogonal         0\nV.N   |V . N|: 0 where orthogonal         4.967053768289986e-09\nU.N   |U . N|: 0 where orthogonal         0\nm[9]  -(U . Look From): translation on U  -2.236068\nm[10] -(V . Look From): translation on V  1.739164\nm[11] -(N . Look From): translation on N  6.555556\n\nView matrix (rows U | m[9], V | m[10], N | m[11]):\nU   0.89442724            0  0.44721362  | -2.236068\nV   -0.0496904   0.99380803   0.0993808  |  1.739164\nN  -0.44444445  -0.11111111   0.8888889  |  6.555556\n\nThe projection stage step by step:\na     aspect, width / height              1.25\nt     tan(fov / 2), a double              0.9999999999999999\n1/t   P11 before any negation             1\nD     far - near                          99\nP00   1 / (a t)                           0.8\nP11   1 / t, negated for NDC y down       1\nP22   the depth range's scale             1.010101\nP23   the depth range's offset            -1.010101\nP32   +1 left-handed, -1 right-handed     1\ne     the view point (U, V, N)            (8.940697e-08, -1.2422601, 6.8888893)\nclip  P (e, 1)                            (7.152558e-08, -1.2422601, 5.948373, 6.8888893)\nndc   clip.xyz / clip.w                   (1.0382744e-08, -0.18032807, 0.8634734)\nwin   on the viewport 500 x 400, depth    (250, 236.06561, 0.8634734)\n\nKey:\nndc.x = 0.00 (exact 1.0382744e-08, 0x1.64bf96p-27)\nndc.y = -0.18 (exact -0.18032807, -0x1.714fd8p-3)\nndc.z = 0.86 (exact 0.8634734, 0x1.ba193p-1)\n",
        "answers": {"ndc_x": 1.0382744e-08, "ndc_y": -0.18032807, "ndc_z": 0.8634734},
    },
]


def generate(data):
    """One variant, the same for the same variant seed."""
    variant = VARIANTS[int(data["variant_seed"]) % len(VARIANTS)]
    data["params"]["statement"] = variant["statement"]
    data["params"]["solution"] = variant["solution"]
    for name, value in variant["answers"].items():
        data["correct_answers"][name] = value
