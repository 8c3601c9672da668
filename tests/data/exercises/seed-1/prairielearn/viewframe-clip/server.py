# The variants of one kind of problem from the exercise set 1, each
# with its statement, its worked solution and its key: the library's exact
# floats, written in the shortest form that reads back as the same float.
VARIANTS = [
    {
        "statement": "The camera stands at (2, 4, 2) and looks at (-2, 1, 3) (WorldUp (0, 1, 0)). In Vulkan's conventions (right-handed, NDC depth 0 to 1, NDC y down) the perspective projection has a vertical field of view of 60 degrees, aspect 500 / 400, near 1 and far 100. Give the clip coordinates clip.x, clip.y, clip.z, clip.w of the point (-3, -1, 2), each to two decimals.",
        "solution": "The frame step by step, in the library's own floats:\nD     Look From - Look At                 (4, 3, -1)\n|D|   length of D: sqrt(D . D)            5.0990195\nN     -D / |D|: unit, toward Look At      (-0.78446454, -0.5883484, 0.19611613)\nN     renormalized by the dot product     (-0.78446454, -0.5883484, 0.19611613)\nd     WorldUp . N, WorldUp = (0, 1, 0)    -0.5883484\nV'    WorldUp - d N: less its part on N   (-0.46153843, 0.65384614, 0.11538461)\nV     V' / |V'|                           (-0.57078177, 0.8086076, 0.14269544)\nU     V x N, normalized                   (0.24253562, 0, 0.9701425)\nU.V   |U . V|: 0 where orthogonal         0\nV.N   |V . N|: 0 where orthogonal         3.178618013244261e-08\nU.N   |U . N|: 0 where orthogonal         0\nm[9]  -(U . Look From): translation on U  -2.4253561\nm[10] -(V . Look From): translation on V  -2.3782578\nm[11] -(N . Look From): translation on N  3.5300903\n\nView matrix (rows U | m[9], V | m[10], N | m[11]):\nU   0.24253562           0   0.9701425  | -2.4253561\nV  -0.57078177   0.8086076  0.14269544  | -2.3782578\nN  -0.78446454  -0.5883484  0.19611613  |  3.5300903\n\nThe projection stage step by step:\na     aspect, width / height              1.25\nt     tan(fov / 2), a double              0.5773502691896257\n1/t   P11 before any negation             1.7320508\nD     far - near                          99\nP00   1 / (a t)                           1.3856406\nP11   1 / t, negated for NDC y down       -1.7320508\nP22   the depth range's scale             -1.010101\nP23   the depth range's offset            -1.010101\nP32   +1 left-handed, -1 right-handed     -1\ne     the view point (-U, V, -N)          (1.2126781, -1.1891291, -6.8640647)\nclip  P (e, 1)                            (1.680336, 2.059632, 5.9232974, 6.8640647)\nndc   clip.xyz / clip.w                   (0.2448019, 0.30006012, 0.8629431)\nwin   on the viewport 500 x 400, depth    (311.20047, 260.01202, 0.8629431)\n\nKey:\nclip.x = 1.68 (exact 1.680336, 0x1.ae2a8p+0)\nclip.y = 2.06 (exact 2.059632, 0x1.07a206p+1)\nclip.z = 5.92 (exact 5.9232974, 0x1.7b174ep+2)\nclip.w = 6.86 (exact 6.8640647, 0x1.b74cd6p+2)\n",
        "answers": {"clip_x": 1.680336, "clip_y": 2.059632, "clip_z": 5.9232974, "clip_w": 6.8640647},
    },
]


def generate(data):
    """One variant, the same for the same variant seed."""
    variant = VARIANTS[int(data["variant_seed"]) % len(VARIANTS)]
    data["params"]["statement"] = variant["statement"]
    data["params"]["solution"] = variant["solution"]
    for name, value in variant["answers"].items():
        data["correct_answers"][name] = value
