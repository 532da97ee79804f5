#!/usr/bin/python3
"""The web page in headless Chromium (SwiftShader), driven through selenium as a user would.

Usage: tests/web/browser_test.py SITE_DIR ARTIFACT_DIR [TEST_NAME...]
Serves SITE_DIR on a free port of 127.0.0.1, runs the tests, keeps their screenshots in
ARTIFACT_DIR and ends with the line "N passed, N failed". The page runs its loop at a fixed
rate (?pace=N) wherever frames are counted: the headless browser's display pace is its own.
"""
import base64
import functools
import http.server
import io
import json
import os
import re
import shutil
import sys
import tempfile
import threading
import time
import unittest

from PIL import Image
from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SITE = None
ARTIFACTS = None
BASE = None

# Chromium's flags for a headless run as root on a machine without a GPU or network.
CHROMIUM_FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic",
    "--window-size=900,1000", "--autoplay-policy=user-gesture-required",
]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in CHROMIUM_FLAGS + ["--user-data-dir=" + profile]:
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def colour_classes(image):
    """Pixels of each of the balls' saturated colours and of the room's, in an RGB image."""
    counts = {"red": 0, "green": 0, "blue": 0, "yellow": 0, "cyan": 0, "magenta": 0,
              "white": 0, "brick": 0, "dark": 0}
    for r, g, b in image.convert("RGB").getdata():
        if r > 170 and g < 60 and b < 60:
            counts["red"] += 1
        elif g > 150 and r < 80 and b < 100:
            counts["green"] += 1
        elif b > 150 and r < 60 and g < 60:
            counts["blue"] += 1
        elif r > 170 and g > 170 and b < 60:
            counts["yellow"] += 1
        elif g > 150 and b > 150 and r < 80:
            counts["cyan"] += 1
        elif r > 150 and b > 150 and g < 80:
            counts["magenta"] += 1
        elif r > 230 and g > 230 and b > 230:
            counts["white"] += 1
        elif 90 < r < 230 and 25 < g < 120 and b < 100 and r > g * 1.5:
            counts["brick"] += 1
        elif r < 20 and g < 20 and b < 20:
            counts["dark"] += 1
    return counts


def red_centre(image):
    """The centre of the red pixels' bounding box and its size, or None without any."""
    xs, ys = [], []
    width = image.size[0]
    for i, (r, g, b) in enumerate(image.getdata()):
        if r > 170 and g < 60 and b < 60:
            xs.append(i % width)
            ys.append(i // width)
    if not xs:
        return None
    return ((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2,
            max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


class Page(unittest.TestCase):
    """One browser for all the tests: each opens the page afresh."""

    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.mkdtemp(prefix="spherarium-chromium-")
        cls.driver = start_browser(cls.profile)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def open(self, query):
        self.driver.get(BASE + "/" + query)

    def wait(self, condition, seconds=60, what="the page"):
        try:
            return WebDriverWait(self.driver, seconds, poll_frequency=0.1).until(
                lambda d: condition())
        except TimeoutException:
            self.fail("timed out waiting for " + what + "; output: " + self.output())

    def output(self):
        return self.driver.find_element(By.ID, "output").text

    def status(self):
        return self.driver.find_element(By.ID, "status").text

    def state(self):
        return self.driver.execute_script(
            "try { return Module.state(); } catch (error) { return null; }")

    def wait_frames(self, count):
        """Waits until count more frames than now are drawn; returns the state then."""
        self.wait(lambda: self.state() is not None, what="the scene to start")
        first = self.state()["frames"]
        self.wait(lambda: self.state()["frames"] >= first + count, what=f"{count} frames")
        return self.state()

    def press(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def canvas_image(self, name):
        canvas = self.driver.find_element(By.ID, "canvas")
        png = canvas.screenshot_as_png
        with open(os.path.join(ARTIFACTS, name + ".png"), "wb") as file:
            file.write(png)
        return Image.open(io.BytesIO(png)).convert("RGB")

    def test_draws_frames_and_reports_their_rate(self):
        self.open("?frames=150&pace=60")
        self.wait(lambda: self.status() == "Ended", what="the frame run to end")
        # As on the desktop: in a frame run each step draws its frame.
        report = re.search(r"frames=150 steps=150 seconds=([0-9.]+) fps=([0-9.]+) step_us=",
                           self.output())
        self.assertIsNotNone(report, self.output())
        self.assertGreater(float(report.group(2)), 5.0)
        # Once a second the title shows the rate, as the desktop window's does.
        self.assertRegex(self.driver.title, r"^Fps:[0-9]+\.000000$")
        message = self.driver.find_element(By.ID, "message")
        self.assertIn("The scene ended", message.text)
        self.assertTrue(self.driver.find_element(By.ID, "canvas").is_displayed())

    def test_screenshot_shows_the_room_and_coloured_balls(self):
        self.open("?balls=1000&paused&pace=30")
        self.wait_frames(10)
        counts = colour_classes(self.canvas_image("page-1000-balls"))
        pixels = 640 * 480
        self.assertGreater(counts["brick"], pixels // 20, counts)
        self.assertGreater(counts["dark"], pixels // 50, counts)  # the room's black outside
        colours = [c for c in ("red", "green", "blue", "yellow", "cyan", "magenta")
                   if counts[c] > 30]
        self.assertGreaterEqual(len(colours), 5, counts)
        # S offers the same frame as a PNG download.
        self.press("s")
        self.wait(lambda: self.driver.execute_script("return window.spherariumScreenshot || null"),
                  what="the screenshot download")
        shot = self.driver.execute_script("return window.spherariumScreenshot")
        self.assertRegex(shot["name"], r"^spherarium-[0-9]{8}-[0-9]{6}\.png$")
        self.assertTrue(shot["url"].startswith("data:image/png;base64,"))
        download = Image.open(io.BytesIO(base64.b64decode(shot["url"].split(",", 1)[1])))
        download.save(os.path.join(ARTIFACTS, "page-download.png"))
        self.assertEqual(download.size, (640, 480))
        offered = colour_classes(download)
        for name in ("brick", "red", "blue", "yellow"):
            self.assertAlmostEqual(offered[name], counts[name], delta=counts[name] * 0.1 + 50,
                                   msg=name)

    def test_keys_change_the_step_the_panel_and_the_camera(self):
        self.open("?pace=30&paused")
        start = self.wait_frames(3)
        self.assertEqual(start["timeStep"], 0.6)
        # Each key with what it changes, the page's alternatives beside the desktop's keys.
        cases = [
            (Keys.F1, "timeStep", 0.7), ("+", "timeStep", 0.7999999999999999),
            ("-", "timeStep", 0.7), (Keys.F2, "timeStep", 0.6),
            ("h", "help", 1), ("?", "help", 0),
            ("c", "following", 1), (Keys.F3, "following", 0),
            ("m", "sound", 0), (Keys.F4, "sound", 1),
            (Keys.ARROW_LEFT, "angle", 10), (Keys.ARROW_RIGHT, "angle", 0),
            (" ", "paused", 0), ("P", "paused", 1),
        ]
        for key, field, expected in cases:
            self.press(key)
            self.wait(lambda: self.state()[field] == expected,
                      what=f"{field} to become {expected} after {key!r}")
        z = self.state()["cameraZ"]
        self.press(Keys.ARROW_UP)
        self.wait(lambda: self.state()["cameraZ"] == z - 10, what="the camera to move")

    def test_h_shows_the_panel(self):
        self.open("?pace=30&paused")
        self.wait_frames(3)
        before = self.canvas_image("page-without-panel")
        self.press("h")
        self.wait(lambda: self.state()["help"] == 1, what="the panel")
        self.wait_frames(3)
        after = self.canvas_image("page-panel")
        # The panel darkens the top-left of the frame and writes light text on it.
        corner = (20, 20, 300, 300)
        dark_before = colour_classes(before.crop(corner))["dark"]
        changed = sum(1 for a, b in zip(before.crop(corner).getdata(), after.crop(corner).getdata())
                      if abs(a[0] - b[0]) + abs(a[1] - b[1]) + abs(a[2] - b[2]) > 60)
        self.assertGreater(changed, 280 * 280 // 4, (changed, dark_before))
        text = sum(1 for r, g, b in after.crop(corner).getdata() if r > 200 and g > 200 and b > 150)
        self.assertGreater(text, 500)
        # The physics panel beside it, top right: its chart's legend and scales in the energy's
        # amber and the contacts' cyan, which the scene there has none of.
        right = (440, 0, 640, 420)
        amber = sum(1 for r, g, b in after.crop(right).getdata()
                    if r > 200 and 170 < g < 240 and b < 90)
        cyan = sum(1 for r, g, b in after.crop(right).getdata()
                   if r < 120 and g > 190 and b > 220)
        self.assertGreater(amber, 40, "no energy figures in the physics panel")
        self.assertGreater(cyan, 40, "no contact figures in the physics panel")

    def test_drag_turns_the_scene(self):
        self.open("?pace=30&paused")
        self.wait_frames(3)
        before = self.canvas_image("page-before-drag")
        canvas = self.driver.find_element(By.ID, "canvas")
        ActionChains(self.driver).move_to_element_with_offset(canvas, -100, 0).click_and_hold() \
            .move_by_offset(160, 0).release().perform()
        self.wait(lambda: abs(self.state()["angle"] - 90.0) < 1e-4,
                  what="the scene to turn a quarter for a quarter of the width")
        self.wait_frames(3)
        after = self.canvas_image("page-after-drag")
        changed = sum(1 for a, b in zip(before.getdata(), after.getdata()) if a != b)
        self.assertGreater(changed, 640 * 480 // 4)

    def test_b_shoots_balls_and_r_takes_them_away(self):
        self.open("?pace=30&paused")
        start = self.wait_frames(3)
        self.assertEqual((start["balls"], start["engine"]), (10, "classic"))
        # Past ten balls the run goes on with the exact engine, at once.
        for balls in (11, 12):
            self.press("b")
            self.wait(lambda: self.state()["balls"] == balls, what=f"{balls} balls after B")
            self.assertEqual(self.state()["engine"], "exact")
        self.wait_frames(3)  # the frame draws the shot balls
        self.press("r")
        self.wait(lambda: self.state()["balls"] == 10, what="R to take the shot balls away")
        self.assertEqual(self.state()["engine"], "classic")

    def test_v_shows_the_arrows_and_hides_them_again_exactly(self):
        # The balls fall for a while, so that their arrows are long, then stand still.
        self.open("?pace=60")
        self.wait_frames(40)
        self.press("p")
        self.wait(lambda: self.state()["paused"] == 1, what="the pause")
        self.wait_frames(3)
        before = self.canvas_image("page-without-arrows")
        self.press("v")
        self.wait(lambda: self.state()["arrows"] == 1, what="the arrows")
        self.wait_frames(3)
        shown = self.canvas_image("page-arrows")
        # White lines where there were none.
        drawn = sum(1 for a, b in zip(before.getdata(), shown.getdata())
                    if a != b and min(b) > 230)
        self.assertGreater(drawn, 20)
        self.press("v")
        self.wait(lambda: self.state()["arrows"] == 0, what="the arrows to go")
        self.wait_frames(3)
        self.assertEqual(list(self.canvas_image("page-arrows-gone").getdata()),
                         list(before.getdata()))

    def test_press_on_a_ball_holds_it_and_the_drag_moves_it(self):
        # The first three built-in balls, paused: the red one is ball 0, and a held ball follows
        # the pointer alone while the scene stands still.
        self.open("?balls=3&pace=30&paused")
        self.wait_frames(3)
        found = red_centre(self.canvas_image("page-before-hold"))
        self.assertIsNotNone(found, "no red ball in the frame")
        x, y, width, height = found
        self.assertGreaterEqual(min(width, height), 10, found)
        canvas = self.driver.find_element(By.ID, "canvas")
        size = canvas.size  # offsets count from the canvas's centre, in CSS pixels
        press = ActionChains(self.driver).move_to_element_with_offset(
            canvas, round((x - 320) * size["width"] / 640), round((y - 240) * size["height"] / 480))
        press.click_and_hold().perform()
        self.wait(lambda: self.state()["held"] == 0, what="the red ball to be held")
        start = self.state()["heldAt"]
        chain = ActionChains(self.driver)
        for _ in range(6):
            chain.move_by_offset(-5, -10).pause(0.05)
        chain.perform()
        self.wait(lambda: self.state()["heldAt"] != start, what="the held ball to move")
        self.wait_frames(3)
        moved = red_centre(self.canvas_image("page-held"))
        self.assertIsNotNone(moved)
        self.assertLessEqual(abs(moved[0] - (x - 30)), 4, (found, moved))
        self.assertLessEqual(abs(moved[1] - (y - 60)), 4, (found, moved))
        ActionChains(self.driver).release().perform()
        self.wait(lambda: self.state()["held"] == -1, what="the ball to be let go")
        # The press held a ball, so the scene did not turn.
        self.assertEqual(self.state()["angle"], 0)

    def test_wheel_moves_the_camera(self):
        self.open("?pace=30&paused")
        start = self.wait_frames(3)
        canvas = self.driver.find_element(By.ID, "canvas")
        self.driver.execute_script(
            "arguments[0].dispatchEvent(new WheelEvent('wheel', {deltaY: -100, bubbles: true,"
            " cancelable: true}));", canvas)
        self.wait(lambda: self.state()["cameraZ"] == start["cameraZ"] - 10, what="the wheel")

    def test_escape_ends_the_scene(self):
        self.open("?pace=30")
        self.wait_frames(5)
        self.press(Keys.ESCAPE)
        self.wait(lambda: self.status() == "Ended", what="the scene to end")
        self.assertIn("The scene ended", self.driver.find_element(By.ID, "message").text)
        frames = self.state()["frames"]
        time.sleep(0.5)
        self.assertEqual(self.state()["frames"], frames)

    def test_bad_options_show_their_message_instead_of_the_scene(self):
        cases = [
            ("?balls=0", "--balls=0: expected a whole number from 1 to 100000 (--balls=N)"),
            ("?time-step=fast", "--time-step=fast: expected a number from 0 to 10"),
            ("?engine=classic&balls=11", "--engine=classic takes at most 10 balls, not 11"),
            ("?bogus=1", "unknown option '--bogus=1'"),
            ("?pace=0", "--pace=0: expected display, fast or a whole number from 1 to 1000"),
            ("?scene=s.txt", "--scene=s.txt: the page reads no files"),
            ("?fullscreen", "--fullscreen: the browser gives full screen only when asked"),
            ("?frames=5&screenshot=a.png", "the page writes no files"),
            ("?balls=%zz", "the address's options cannot be read"),
        ]
        for query, text in cases:
            with self.subTest(query=query):
                self.open(query)
                message = self.driver.find_element(By.ID, "message")
                self.wait(lambda: message.is_displayed(), what="the message for " + query)
                self.assertIn(text, message.text)
                self.assertEqual(message.get_attribute("class"), "refused")
                self.assertFalse(self.driver.find_element(By.ID, "canvas").is_displayed())

    def test_f_toggles_full_screen_and_the_frame_follows_the_canvas(self):
        self.open("?pace=30")
        self.wait_frames(3)
        self.press("f")
        self.wait(lambda: self.driver.execute_script(
            "return document.fullscreenElement === Module.canvas"), what="full screen")
        size = self.driver.execute_script("return [Module.canvas.width, Module.canvas.height]")
        self.assertNotEqual(size, [640, 480])
        self.wait_frames(3)
        self.press("f")
        self.wait(lambda: self.driver.execute_script("return document.fullscreenElement === null"),
                  what="the page back")
        self.wait(lambda: self.driver.execute_script(
            "return [Module.canvas.width, Module.canvas.height]") == [640, 480],
            what="the canvas's own size")
        self.wait_frames(3)

    def test_contacts_play_the_sound_after_a_gesture(self):
        # Fast balls meet soon. (Headless Chromium lets audio run before a gesture, so whether
        # it waits for one cannot be seen here.)
        self.open("?pace=60&time-step=2")
        self.wait_frames(3)
        self.press("x")  # no key of the program's: only a gesture
        self.wait(lambda: self.driver.execute_script("return SDL.audioContext.state") == "running",
                  what="the audio to resume")
        self.wait(lambda: self.driver.execute_script(
            "return !!(SDL.channels[0] && SDL.channels[0].audio)"), what="a contact's sound")
        errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def test_help_lists_the_options_and_keys(self):
        self.open("?help")
        message = self.driver.find_element(By.ID, "message")
        self.wait(lambda: message.is_displayed(), what="the help")
        for text in ("time-step=X", "balls=N", "pace=P", "S ", "save a screenshot"):
            self.assertIn(text, message.text)


def main():
    global SITE, ARTIFACTS, BASE
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    SITE, ARTIFACTS = sys.argv[1], sys.argv[2]
    os.makedirs(ARTIFACTS, exist_ok=True)
    server = serve(SITE)
    BASE = "http://127.0.0.1:%d" % server.server_address[1]
    names = sys.argv[3:]
    loader = unittest.TestLoader()
    suite = (loader.loadTestsFromNames(["Page." + n for n in names], sys.modules[__name__])
             if names else loader.loadTestsFromTestCase(Page))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    server.shutdown()
    failed = len(result.failures) + len(result.errors)
    print("%d passed, %d failed" % (result.testsRun - failed, failed))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
