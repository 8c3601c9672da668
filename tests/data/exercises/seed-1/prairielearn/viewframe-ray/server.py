# The variants of one kind of problem from the exercise set 1, each
# with its statement, its worked solution and its key: the library's exact
# floats, written in the shortest form that reads back as the same float.
VARIANTS = [
    {
        "statement": "The camera stands at (5, 1, 1) and looks at (-1, 0, -2) (WorldUp (0, 1, 0)). Which ray leaves the raster position (299, 327) of a 400 x 400 raster at a field of view of 90 degrees across? Give its world direction ray.x, ray.y, ray.z (the view direction (dx, dy, 1) taken back through the frame), each to two decimals.",
        "solution": "The frame step by step, in the library's own floats:\nD     Look From - Look At                 (6, 1, 3)\n|D|   length of D: sqrt(D . D)            6.78233\nN     -D / |D|: unit, toward Look At      (-0.8846517, -0.14744195, -0.44232586)\nN     renormalized by the dot product     (-0.8846517, -0.14744195, -0.44232586)\nd     WorldUp . N, WorldUp = (0, 1, 0)    -0.14744195\nV'    WorldUp - d N: less its part on N   (-0.13043478, 0.9782609, -0.06521739)\nV     V' / |V'|                           (-0.1318761, 0.9890707, -0.06593805)\nU     V x N, normalized                   (-0.4472136, 0, 0.8944272)\nU.V   |U . V|: 0 where orthogonal         0\nV.N   |V . N|: 0 where orthogonal         1.09852815732836e-09\nU.N   |U . N|: 0 where orthogonal         0\nm[9]  -(U . Look From): translation on U  1.3416407\nm[10] -(V . Look From): translation on V  -0.2637522\nm[11] -(N . Look From): translation on N  5.013026\n\nView matrix (rows U | m[9], V | m[10], N | m[11]):\nU  -0.4472136            0    0.8944272  |  1.3416407\nV  -0.1318761    0.9890707  -0.06593805  | -0.2637522\nN  -0.8846517  -0.14744195  -0.44232586  |   5.013026\n\nThe ray step by step:\nhw    width / 2, in integers              200\nhh    height / 2, in integers             200\nkx    hw / tan(fov / 2)                   200\nky    hh (width / height) / tan(fov / 2)  200\ndx = (sx - hw) / kx and dy = (hh - sy) / ky, each a float, then\nray   dx U + dy V + N                     (-1.0222812, -0.77550185, 0.04228626)\n\nKey:\nray.x = -1.02 (exact -1.0222812, -0x1.05b438p+0)\nray.y = -0.78 (exact -0.77550185, -0x1.8d0e94p-1)\nray.z = 0.04 (exact 0.04228626, 0x1.5a68b6p-5)\n",
        "answers": {"ray_x": -1.0222812, "ray_y": -0.77550185, "ray_z": 0.04228626},
    },
]


def generate(data):
    """One variant, the same for the same variant seed."""
    variant = VARIANTS[int(data["variant_seed"]) % len(VARIANTS)]
    data["params"]["statement"] = variant["statement"]
    data["params"]["solution"] = variant["solution"]
    for name, value in variant["answers"].items():
        data["correct_answers"][name] = value
