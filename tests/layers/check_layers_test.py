#!/usr/bin/python3
"""check_layers.py on small trees: an include down the layers passes, one up fails and is named."""
import contextlib
import io
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import check_layers  # noqa: E402


def run(files):
    with tempfile.TemporaryDirectory() as game:
        for name, text in files.items():
            path = Path(game, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        out = io.StringIO()
        sys.argv = ["check_layers.py", game]
        with contextlib.redirect_stdout(out):
            code = check_layers.main()
        return code, out.getvalue()


class CheckLayersTest(unittest.TestCase):
    def test_arrows_down_the_layers_pass(self):
        code, out = run({
            "core/Texts.h": "",
            "numbers/NumbersOutcome.h": '#include "core/Texts.h"\n',
            "bridge/Host.h": '#include "numbers/NumbersOutcome.h"\n',
            "numbers/ChiffresScene.cpp": '#include "bridge/Host.h"\n#include "core/Layout.h"\n',
            "core/Layout.h": '#include "core/Texts.h"\n',
            "links/ScreenLinks.cpp": '#include "numbers/ChiffresScene.cpp"\n',
        })
        self.assertEqual((code, out), (0, ""))

    def test_an_arrow_up_fails_and_is_named(self):
        for wrong in ({"core/Texts.h": '#include "numbers/ChiffresScene.h"\n', "numbers/ChiffresScene.h": ""},
                      {"bridge/Host.cpp": '#include "stats/AchievementsScene.h"\n', "stats/AchievementsScene.h": ""},
                      {"numbers/NumbersOutcome.cpp": '#include "core/Singleton.h"\n', "core/Singleton.h": ""},
                      {"duo/DuoRules.cpp": '#include "shell/MainMenuScene.h"\n', "shell/MainMenuScene.h": ""}):
            code, out = run(wrong)
            self.assertEqual(code, 1, wrong)
            self.assertIn("a layer above it", out)
            self.assertIn(next(iter(wrong)), out)

    def test_a_screen_including_another_fails_and_its_own_header_and_base_pass(self):
        code, out = run({
            "stats/RewardScene.h": '#include "stats/ScrollingListScene.h"\n',
            "stats/ScrollingListScene.h": "",
            "stats/RewardScene.cpp": '#include "stats/RewardScene.h"\n',
            "stats/AchievementsScene.cpp": '#include "stats/RewardScene.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertEqual(out.count("layers:"), 1, out)
        self.assertIn("stats/AchievementsScene.cpp includes the screen stats/RewardScene.h", out)

    def test_the_listing_gives_the_layers_bottom_to_top_and_each_files_layer(self):
        with tempfile.TemporaryDirectory() as game:
            for name in ("core/Texts.h", "numbers/NumbersOutcome.cpp", "core/Singleton.cpp", "shell/MainMenuScene.h",
                         "links/ScreenLinks.h", "links/ScreenLinks.cpp"):
                Path(game, name).parent.mkdir(parents=True, exist_ok=True)
                Path(game, name).write_text("")
            out = io.StringIO()
            sys.argv = ["check_layers.py", game, "--list"]
            with contextlib.redirect_stdout(out):
                self.assertEqual(check_layers.main(), 0)
        lines = out.getvalue().splitlines()
        self.assertEqual(lines[0], "core rules bridge context screens shell app")
        self.assertEqual(sorted(lines[1:]), ["app links/ScreenLinks.cpp", "context core/Singleton.cpp", "core core/Texts.h",
                                             "core links/ScreenLinks.h", "rules numbers/NumbersOutcome.cpp",
                                             "shell shell/MainMenuScene.h"])


if __name__ == "__main__":
    unittest.main()
