# The variants of one kind of problem from the exercise set 1, each
# with its statement, its worked solution and its key: the library's exact
# floats, written in the shortest form that reads back as the same float.
VARIANTS = [
    {
        "statement": "The camera stands at (-5, 1, -4) and looks at (-2, 2, 3) (WorldUp (0, 1, 0)). In Vulkan's conventions (right-handed, NDC depth 0 to 1, NDC y down) the perspective projection has a vertical field of view of 90 degrees, aspect 600 / 300, near 1 and far 20. Give the window position window.x, window.y and the depth of the point (0, 0, 4) on the viewport at (0, 0) of 600 x 300 pixels, each to two decimals.",
        "solution": "The frame step by step, in the library's own floats:\nD     Look From - Look At                 (-3, -1, -7)\n|D|   length of D: sqrt(D . D)            7.6811457\nN     -D / |D|: unit, toward Look At      (0.39056674, 0.13018891, 0.9113224)\nN     renormalized by the dot product     (0.39056674, 0.13018891, 0.9113224)\nd     WorldUp . N, WorldUp = (0, 1, 0)    0.13018891\nV'    WorldUp - d N: less its part on N   (-0.05084746, 0.9830508, -0.11864407)\nV     V' / |V'|                           (-0.05128393, 0.99148923, -0.1196625)\nU     V x N, normalized                   (0.919145, 2.0133715e-09, -0.39391926)\nU.V   |U . V|: 0 where orthogonal         1.0402187375357919e-09\nV.N   |V . N|: 0 where orthogonal         1.1811075784073921e-08\nU.N   |U . N|: 0 where orthogonal         7.922069555910127e-09\nm[9]  -(U . Look From): translation on U  3.020048\nm[10] -(V . Look From): translation on V  -1.7265589\nm[11] -(N . Look From): translation on N  5.4679346\n\nView matrix (rows U | m[9], V | m[10], N | m[11]):\nU     0.919145  2.0133715e-09  -0.39391926  |   3.020048\nV  -0.05128393     0.99148923   -0.1196625  | -1.7265589\nN   0.39056674     0.13018891    0.9113224  |  5.4679346\n\nThe projection stage step by step:\na     aspect, width / height              2\nt     tan(fov / 2), a double              0.9999999999999999\n1/t   P11 before any negation             1\nD     far - near                          19\nP00   1 / (a t)                           0.5\nP11   1 / t, negated for NDC y down       -1\nP22   the depth range's scale             -1.0526316\nP23   the depth range's offset            -1.0526316\nP32   +1 left-handed, -1 right-handed     -1\ne     the view point (-U, V, -N)          (-1.4443709, -2.205209, -9.113224)\nclip  P (e, 1)                            (-0.72218543, 2.205209, 8.540236, 9.113224)\nndc   clip.xyz / clip.w                   (-0.07924588, 0.24197902, 0.9371257)\nwin   on the viewport 600 x 300, depth    (276.22623, 186.29686, 0.9371257)\n\nKey:\nwindow.x = 276.23 (exact 276.22623, 0x1.1439eap+8)\nwindow.y = 186.30 (exact 186.29686, 0x1.7497fep+7)\ndepth = 0.94 (exact 0.9371257, 0x1.dfcefp-1)\n",
        "answers": {"window_x": 276.22623, "window_y": 186.29686, "depth": 0.9371257},
    },
]


def generate(data):
    """One variant, the same for the same variant seed."""
    variant = VARIANTS[int(data["variant_seed"]) % len(VARIANTS)]
    data["params"]["statement"] = variant["statement"]
    data["params"]["solution"] = variant["solution"]
    for name, value in variant["answers"].items():
        data["correct_answers"][name] = value
