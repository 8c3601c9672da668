# The variants of one kind of problem from the exercise set 1, each
# with its statement, its worked solution and its key: the library's exact
# floats, written in the shortest form that reads back as the same float.
VARIANTS = [
    {
        "statement": "The camera stands at (4, 0, -2) and looks at (2, -1, 1) (WorldUp (0, 1, 0)). Give the view coordinates view.x, view.y, view.z of the point (0, 0, 3), each to two decimals.",
        "solution": "The frame step by step, in the library's own floats:\nD     Look From - Look At                 (2, 1, -3)\n|D|   length of D: sqrt(D . D)            3.7416575\nN     -D / |D|: unit, toward Look At      (-0.5345225, -0.26726124, 0.8017837)\nN     renormalized by the dot product     (-0.53452253, -0.26726127, 0.80178374)\nd     WorldUp . N, WorldUp = (0, 1, 0)    -0.26726127\nV'    WorldUp - d N: less its part on N   (-0.14285716, 0.9285714, 0.21428573)\nV     V' / |V'|                           (-0.14824988, 0.96362406, 0.22237481)\nU     V x N, normalized                   (0.83205026, -4.853878e-09, 0.5547002)\nU.V   |U . V|: 0 where orthogonal         4.39196162771438e-09\nV.N   |V . N|: 0 where orthogonal         2.258795728238283e-08\nU.N   |U . N|: 0 where orthogonal         1.583544162464534e-08\nm[9]  -(U . Look From): translation on U  -2.2188005\nm[10] -(V . Look From): translation on V  1.0377492\nm[11] -(N . Look From): translation on N  3.7416577\n\nView matrix (rows U | m[9], V | m[10], N | m[11]):\nU   0.83205026  -4.853878e-09   0.5547002  | -2.2188005\nV  -0.14824988     0.96362406  0.22237481  |  1.0377492\nN  -0.53452253    -0.26726127  0.80178374  |  3.7416577\n\nThe point's projection step by step, in the library's own values:\nhw    width / 2, in integers              400\nhh    height / 2, in integers             300\na     width / height, in integers         1\nt     tan(fov / 2), a double              0.9999999999999999\nkx    hw / t: pixels per unit of x'/z'    400\nky    hh a / t: pixels per unit of y'/z'  300\nx'    U . Point + m[9]: along U           -0.55469996\ny'    V . Point + m[10]: along V          1.7048736\nz'    N . Point + m[11]: depth along N    6.147009\nqx    kx x' / z', shown rounded to double -36.095601406601645\nqy    ky y' / z', shown rounded to double 83.20503145864019\nsx    qx + hw, rounded once               363.9044\nsy    hh - qy, rounded once               216.79497\n\nKey:\nview.x = -0.55 (exact -0.55469996, -0x1.1c01a2p-1)\nview.y = 1.70 (exact 1.7048736, 0x1.b47298p+0)\nview.z = 6.15 (exact 6.147009, 0x1.896898p+2)\n",
        "answers": {"view_x": -0.55469996, "view_y": 1.7048736, "view_z": 6.147009},
    },
]


def generate(data):
    """One variant, the same for the same variant seed."""
    variant = VARIANTS[int(data["variant_seed"]) % len(VARIANTS)]
    data["params"]["statement"] = variant["statement"]
    data["params"]["solution"] = variant["solution"]
    for name, value in variant["answers"].items():
        data["correct_answers"][name] = value
