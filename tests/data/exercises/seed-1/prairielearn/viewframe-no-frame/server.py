# The variants of one kind of problem from the exercise set 1, each
# with its statement, its worked solution and its key: the library's exact
# floats, written in the shortest form that reads back as the same float.
VARIANTS = [
    {
        "statement": "Which of these cameras has no frame, and why?\n1: Look From (-1, 4, 2), Look At (-1, 4, 2)\n2: Look From (3, 3, -1), Look At (-3, 3, 1)\n3: Look From (-4, 4, 4), Look At (-3, -1, 2)\n4: Look From (1, 2, 0), Look At (0, 3, 1)\nAnswer camera (1 to 4) and reason: 1 if its Look From equals its Look At, 2 if it looks straight up or down.",
        "solution": "1: Look From (-1, 4, 2), Look At (-1, 4, 2): Look At equals Look From: there is no viewing direction\n2: Look From (3, 3, -1), Look At (-3, 3, 1): a frame\n3: Look From (-4, 4, 4), Look At (-3, -1, 2): a frame\n4: Look From (1, 2, 0), Look At (0, 3, 1): a frame\n\nKey:\ncamera = 1\nreason = 1\n",
        "answers": {"camera": 1, "reason": 1},
    },
]


def generate(data):
    """One variant, the same for the same variant seed."""
    variant = VARIANTS[int(data["variant_seed"]) % len(VARIANTS)]
    data["params"]["statement"] = variant["statement"]
    data["params"]["solution"] = variant["solution"]
    for name, value in variant["answers"].items():
        data["correct_answers"][name] = value
