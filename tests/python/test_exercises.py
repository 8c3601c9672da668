"""The stored PrairieLearn folder as the course system reads it: info.json
parsed, question.html's number inputs, and server.py run with a stand-in for
the data it is given, its correct answers the key's exact floats."""
import html.parser
import json
import pathlib
import runpy
import struct
import types

import pytest

SEED_1 = pathlib.Path(__file__).parent.parent / "data" / "exercises" / "seed-1"
QUESTIONS = sorted((SEED_1 / "prairielearn").iterdir())


def load_server(folder):
    # server.py's names, as the course system imports it.
    return types.SimpleNamespace(**runpy.run_path(str(folder / "server.py")))


def as_float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


class Inputs(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.names = []

    def handle_starttag(self, tag, attrs):
        if tag == "pl-number-input":
            self.names.append(dict(attrs)["answers-name"])


def key_problems(kind):
    problems = json.loads((SEED_1 / "json" / "set.json").read_text())["problems"]
    return [p for p in problems if p["kind"] == kind]


@pytest.mark.parametrize("folder", QUESTIONS, ids=[q.name for q in QUESTIONS])
def test_variant_from_the_seed_with_the_exact_key(folder):
    info = json.loads((folder / "info.json").read_text())
    assert info["type"] == "v3" and len(info["uuid"]) == 36
    kind = info["tags"][1]
    inputs = Inputs()
    inputs.feed((folder / "question.html").read_text())
    server = load_server(folder)
    variants = key_problems(kind)
    assert len(server.VARIANTS) == len(variants)
    for variant_seed in (0, 1, 7, 2**31 - 1):
        data = {"params": {}, "correct_answers": {}, "variant_seed": variant_seed, "options": {}}
        server.generate(data)
        problem = variants[variant_seed % len(variants)]
        assert data["params"]["statement"] == problem["statement"]
        assert data["params"]["solution"] == problem["solution"]
        assert sorted(data["correct_answers"]) == sorted(inputs.names)
        for answer in problem["answers"]:
            value = data["correct_answers"][answer["name"].replace(".", "_")]
            assert as_float32(value) == float.fromhex(answer["hex"]), answer["name"]
        # The same seed, the same variant.
        again = {"params": {}, "correct_answers": {}, "variant_seed": variant_seed}
        server.generate(again)
        assert again["correct_answers"] == data["correct_answers"]
