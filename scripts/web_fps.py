#!/usr/bin/python3
"""The page's frame rate in headless Chromium (SwiftShader), at each ball count given.

Usage: scripts/web_fps.py SITE_DIR FRAMES BALLS... [--paused] [--overlay] [--runs=N]
For each count, opens ?balls=N&frames=FRAMES&pace=fast&mute (the loop as fast as the browser
runs it) and reads the report line the page prints at the end: frames, steps, seconds, fps and
the step's mean cost. With --runs=N each count is measured N times, the counts alternating;
--overlay shows the help and physics panels throughout.
"""
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test  # noqa: E402  (the same server and browser as the tests)
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    paused = "--paused" in sys.argv
    overlay = "--overlay" in sys.argv
    runs = next((int(a[7:]) for a in sys.argv if a.startswith("--runs=")), 1)
    if len(args) < 3:
        print(__doc__)
        return 2
    site, frames, counts = args[0], int(args[1]), [int(n) for n in args[2:]]
    server = browser_test.serve(site)
    base = "http://127.0.0.1:%d" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="spherarium-chromium-")
    driver = browser_test.start_browser(profile)
    try:
        for run in range(runs):
            for balls in counts:
                query = "?balls=%d&frames=%d&pace=fast&mute%s%s" % (
                    balls, frames, "&paused" if paused else "", "&overlay" if overlay else "")
                driver.get(base + "/" + query)
                WebDriverWait(driver, 1800, poll_frequency=0.2).until(
                    lambda d: d.find_element(By.ID, "status").text == "Ended")
                output = driver.find_element(By.ID, "output").text
                report = re.search(r"frames=\d+ steps=\d+ seconds=\S+ fps=\S+ step_us=\S+", output)
                print("balls=%d run=%d %s" % (balls, run + 1,
                                              report.group(0) if report else "no report"))
                sys.stdout.flush()
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
