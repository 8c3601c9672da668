# The variants of one kind of problem from the exercise set 1, each
# with its statement, its worked solution and its key: the library's exact
# floats, written in the shortest form that reads back as the same float.
VARIANTS = [
    {
        "statement": "The camera stands at (2, 4, -5) and looks at (-3, 0, -3) (WorldUp (0, 1, 0)). Where does the point (-3, 1, -5) land on a 640 x 480 raster at a field of view of 60 degrees across? Give sx and sy, each to two decimals.",
        "solution": "The frame step by step, in the library's own floats:\nD     Look From - Look At                 (5, 4, -2)\n|D|   length of D: sqrt(D . D)            6.708204\nN     -D / |D|: unit, toward Look At      (-0.745356, -0.5962848, 0.2981424)\nN     renormalized by the dot product     (-0.745356, -0.5962848, 0.2981424)\nd     WorldUp . N, WorldUp = (0, 1, 0)    -0.5962848\nV'    WorldUp - d N: less its part on N   (-0.44444448, 0.6444444, 0.17777778)\nV     V' / |V'|                           (-0.5536366, 0.80277294, 0.22145462)\nU     V x N, normalized                   (0.37139067, 1.4470741e-08, 0.92847675)\nU.V   |U . V|: 0 where orthogonal         5.979765321795227e-09\nV.N   |V . N|: 0 where orthogonal         8.821785257850934e-08\nU.N   |U . N|: 0 where orthogonal         8.050504762824318e-09\nm[9]  -(U . Look From): translation on U  3.8996024\nm[10] -(V . Look From): translation on V  -0.99654543\nm[11] -(N . Look From): translation on N  5.3665633\n\nView matrix (rows U | m[9], V | m[10], N | m[11]):\nU  0.37139067  1.4470741e-08  0.92847675  |   3.8996024\nV  -0.5536366     0.80277294  0.22145462  | -0.99654543\nN   -0.745356     -0.5962848   0.2981424  |   5.3665633\n\nThe point's projection step by step, in the library's own values:\nhw    width / 2, in integers              320\nhh    height / 2, in integers             240\na     width / height, in integers         1\nt     tan(fov / 2), a double              0.5773502691896257\nkx    hw / t: pixels per unit of x'/z'    554.2563\nky    hh a / t: pixels per unit of y'/z'  415.6922\nx'    U . Point + m[9]: along U           -1.8569534\ny'    V . Point + m[10]: along V          0.35986423\nz'    N . Point + m[11]: depth along N    5.5156345\nqx    kx x' / z', shown rounded to double -186.60193661349138\nqy    ky y' / z', shown rounded to double 27.121585814840355\nsx    qx + hw, rounded once               133.39806\nsy    hh - qy, rounded once               212.87842\n\nKey:\nsx = 133.40 (exact 133.39806, 0x1.0acbcep+7)\nsy = 212.88 (exact 212.87842, 0x1.a9c1cp+7)\n",
        "answers": {"sx": 133.39806, "sy": 212.87842},
    },
]


def generate(data):
    """One variant, the same for the same variant seed."""
    variant = VARIANTS[int(data["variant_seed"]) % len(VARIANTS)]
    data["params"]["statement"] = variant["statement"]
    data["params"]["solution"] = variant["solution"]
    for name, value in variant["answers"].items():
        data["correct_answers"][name] = value
