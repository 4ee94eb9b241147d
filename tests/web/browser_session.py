#!/usr/bin/env python3
"""browser_session.py: plays the browser build of Valdrin in headless Chromium.

Serves the page folder on 127.0.0.1 (a free port), opens it in headless
Chromium driven through its DevTools protocol over --remote-debugging-pipe,
and plays as a player would: the briefing must be drawn on a 1024 x 768
canvas, a click on START must show the trench cells, buying a soldier must
change its cell (screenshots checked with shotcheck), and Escape must end the
game, after which the page says so. The page must raise no exception. Then
the failures a player can meet: a file missing from the server and a browser
without WebGL each get a plain message on the page.

usage: browser_session.py --page DIR --shotcheck PATH --out DIR [--measure SECONDS]

With --measure, play runs that many seconds more before Escape, and the frame
rate and the share of the page's main thread kept busy are printed.
Exit status 0 passed, 1 failed, 2 wrong arguments.
"""
import argparse
import base64
import json
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

# Where the player clicks, in the game's 1024 x 768 picture.
START_BUTTON = (393, 416)
CELL_ROW, CELL_COLUMN = 0, 5
CELL = (366, 608)
SOLDIER_BUTTON = (824, 62)

# Bounds on every wait, in seconds.
BROWSER_REPLY = 20
PAGE_LOAD = 90
PICTURE = 30
GAME_END = 15


class Failure(Exception):
    pass


def wait_until(what, seconds, probe, step=0.25):
    """Calls probe until it returns a true value, for at most seconds."""
    end = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= end:
            raise Failure(f"{what}: not within {seconds} s")
        time.sleep(step)


class Server:
    """A static file server for one folder on 127.0.0.1, on a port the system picks."""

    def __init__(self, folder):
        self.process = subprocess.Popen(
            [sys.executable, "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
             "--directory", folder],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ready, _, _ = select.select([self.process.stdout], [], [], 15)
        line = self.process.stdout.readline() if ready else ""
        found = re.search(r"port (\d+)", line)
        if not found:
            self.stop()
            raise Failure(f"the web server did not start (said: {line.strip()!r})")
        self.url = f"http://127.0.0.1:{found.group(1)}/"

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)


class Browser:
    """Headless Chromium with one page, spoken to over the DevTools pipe."""

    def __init__(self, log_path, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="valdrin-chromium-")
        flags = [
            "--headless", "--remote-debugging-pipe",
            # WebGL through SwiftShader, the processor's own rasteriser: no GPU here.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--disable-quic", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-extensions",
            "--disable-default-apps", "--mute-audio", "--window-size=1280,1024",
            # Small containers give /dev/shm too little room for the browser.
            "--disable-dev-shm-usage",
            "--user-data-dir=" + self.profile,
        ]
        # Chromium refuses to start its sandbox as root.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        flags.extend(extra_flags)
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        def give_pipes():
            # Chromium reads commands from descriptor 3 and answers on 4.
            read_end, write_end = os.dup(to_browser_read), os.dup(from_browser_write)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        self.log = open(log_path, "w")
        self.process = subprocess.Popen(
            [shutil.which("chromium") or "chromium"] + flags + ["about:blank"],
            preexec_fn=give_pipes, close_fds=False, stdin=subprocess.DEVNULL,
            stdout=self.log, stderr=self.log)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        targets = self.call("Target.getTargets", session=False)["targetInfos"]
        pages = [t for t in targets if t["type"] == "page"]
        if not pages:
            raise Failure("the browser opened no page")
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": pages[0]["targetId"], "flatten": True},
                                 session=False)["sessionId"]
        for domain in ("Page", "Runtime", "Performance"):
            self.call(domain + ".enable")

    def _read_messages(self, timeout):
        ready, _, _ = select.select([self.from_browser], [], [], timeout)
        if ready:
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise Failure("the browser closed its pipe (did it crash? see its log)")
            self.buffer += chunk
        messages = []
        while b"\0" in self.buffer:
            raw, self.buffer = self.buffer.split(b"\0", 1)
            messages.append(json.loads(raw))
        return messages

    def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        end = time.monotonic() + BROWSER_REPLY
        while time.monotonic() < end:
            for reply in self._read_messages(0.5):
                if reply.get("id") == self.next_id:
                    if "error" in reply:
                        raise Failure(f"{method}: {reply['error'].get('message')}")
                    return reply.get("result", {})
                if "method" in reply:
                    self.events.append(reply)
        raise Failure(f"{method}: no answer from the browser within {BROWSER_REPLY} s")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate",
                           {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise Failure(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def exceptions(self):
        """The page's uncaught exceptions so far, one line each."""
        self.call("Runtime.evaluate", {"expression": "0"})  # collects pending events
        found = []
        for event in self.events:
            if event.get("method") == "Runtime.exceptionThrown":
                details = event["params"]["exceptionDetails"]
                text = details.get("exception", {}).get("description") or details.get("text")
                found.append(str(text).splitlines()[0])
        return found

    def screenshot(self, rect, path):
        data = self.call("Page.captureScreenshot", {
            "format": "png",
            "clip": {"x": rect["x"], "y": rect["y"], "width": rect["width"],
                     "height": rect["height"], "scale": 1}})["data"]
        with open(path, "wb") as file:
            file.write(base64.b64decode(data))

    def click(self, x, y, button="left"):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            params = {"type": kind, "x": x, "y": y}
            if kind != "mouseMoved":
                params.update(button=button, clickCount=1)
            self.call("Input.dispatchMouseEvent", params)
            # The game looks at the buttons once a tick: a press and its
            # release in the same tick would be one event too few.
            time.sleep(0.1)

    def press_escape(self):
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {
                "type": kind, "key": "Escape", "code": "Escape",
                "windowsVirtualKeyCode": 27, "nativeVirtualKeyCode": 27})
            time.sleep(0.1)

    def write_console(self, path):
        """What the page printed (the game's and the engine's standard error
        among it) and its uncaught exceptions with their stacks, for a reader
        of a failed run."""
        with open(path, "w") as file:
            for event in self.events:
                params = event.get("params", {})
                if event.get("method") == "Runtime.consoleAPICalled":
                    text = " ".join(str(a.get("value", a.get("description", "")))
                                    for a in params.get("args", []))
                    file.write(f"{params.get('type')}: {text}\n")
                elif event.get("method") == "Runtime.exceptionThrown":
                    details = params["exceptionDetails"]
                    file.write("exception: " + str(details.get("exception", {}).get(
                        "description") or details.get("text")) + "\n")

    def close(self):
        if self.process.poll() is None:
            try:
                self.call("Browser.close", session=False)
            except Failure:
                pass
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
        os.close(self.to_browser)
        os.close(self.from_browser)
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


def page_state(browser):
    return browser.evaluate("document.body.dataset.state")


def page_message(browser):
    return browser.evaluate("document.getElementById('notice').hidden ? '' : "
                            "document.getElementById('message').textContent")


def open_page(browser, url, states):
    browser.call("Page.navigate", {"url": url})

    def settled():
        try:
            state = page_state(browser)
        except Failure:
            return None  # the old page went away before the new one came
        return state in states and state

    return wait_until(f"the page at {url} leaving 'loading'", PAGE_LOAD, settled)


def shotcheck(tool, *arguments):
    done = subprocess.run([tool, *arguments], capture_output=True, text=True, timeout=30)
    return done.returncode == 0, (done.stdout + done.stderr).strip()


class Report:
    def __init__(self):
        self.failed = 0
        self.ran = 0

    def check(self, passed, name, detail=""):
        print(f"{'ok  ' if passed else 'FAIL'} {name}" + (f": {detail}" if detail else ""),
              flush=True)
        self.ran += 1
        if not passed:
            self.failed += 1
        return passed


def check_progress_bar(browser, url, report):
    """On a slow line the page shows how far the files have come."""
    browser.call("Network.enable")
    browser.call("Network.emulateNetworkConditions", {
        "offline": False, "latency": 0, "downloadThroughput": 1_000_000,
        "uploadThroughput": -1})
    try:
        browser.call("Page.navigate", {"url": url})

        def part_way():
            try:
                return browser.evaluate(
                    "(() => { const p = document.getElementById('progress');"
                    " return document.body.dataset.state === 'loading' && !p.hidden &&"
                    " p.value > 0 && p.value < 1 ? p.value : 0; })()")
            except Failure:
                return 0  # the old page went away before the new one came

        try:
            seen = wait_until("the progress bar part way", PAGE_LOAD, part_way, step=0.1)
        except Failure:
            seen = 0
        report.check(bool(seen), "the page shows the files' progress while they load",
                     f"bar at {seen:.2f}" if seen else "no bar part way seen")
    finally:
        browser.call("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        browser.call("Network.disable")


def play(browser, url, shotcheck_tool, out, measure_seconds, report):
    check_progress_bar(browser, url, report)
    state = open_page(browser, url, ("running", "failed", "ended"))
    if not report.check(state == "running", "the page starts the game",
                        f"state {state}, {page_message(browser)!r}"):
        return
    # The toolchain's dynamic loader keeps its modules by the path they were
    # opened from; the game's own module must not hold the engine's procedures.
    modules = browser.evaluate(
        "typeof LDSO === 'undefined' ? [] : Object.keys(LDSO.loadedLibsByName)")
    in_game = browser.evaluate("['engine_start', 'spr_aDraw', 'gui_Calc']"
                               ".filter(name => name in Module.asm)")
    report.check("/data/korvex.dll" in modules and not in_game,
                 "the engine is a module of its own, opened from data/korvex.dll",
                 f"modules {modules}, engine procedures in the game's module {in_game}")
    canvas = browser.evaluate(
        "(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
        " return {width: c.width, height: c.height, x: r.left, y: r.top,"
        " shownWidth: r.width, shownHeight: r.height}; })()")
    report.check((canvas["width"], canvas["height"]) == (1024, 768),
                 "the canvas is 1024 x 768", f"{canvas['width']} x {canvas['height']}")
    report.check((round(canvas["shownWidth"]), round(canvas["shownHeight"])) == (1024, 768),
                 "the canvas is shown at its size in a larger window",
                 f"{canvas['shownWidth']} x {canvas['shownHeight']}")
    rect = {"x": canvas["x"], "y": canvas["y"], "width": 1024, "height": 768}
    briefing = os.path.join(out, "briefing.png")

    def briefing_drawn():
        browser.screenshot(rect, briefing)
        return shotcheck(shotcheck_tool, "briefing", briefing)[0]

    try:
        wait_until("the briefing drawn", PICTURE, briefing_drawn, step=0.5)
    except Failure:
        pass
    passed, detail = shotcheck(shotcheck_tool, "briefing", briefing)
    if not report.check(passed, "the briefing is drawn on the canvas", detail.replace("\n", "; ")):
        return

    def at(point):
        return canvas["x"] + point[0], canvas["y"] + point[1]

    browser.click(*at(START_BUTTON))
    browser.click(*at(CELL))
    browser.click(*at(SOLDIER_BUTTON))
    played = os.path.join(out, "play.png")

    def soldier_shown():
        browser.screenshot(rect, played)
        return shotcheck(shotcheck_tool, "play", briefing, played,
                         str(CELL_ROW), str(CELL_COLUMN))[0]

    try:
        wait_until("the soldier in its cell", PICTURE, soldier_shown, step=0.5)
    except Failure:
        pass
    passed, detail = shotcheck(shotcheck_tool, "play", briefing, played,
                               str(CELL_ROW), str(CELL_COLUMN))
    report.check(passed, "START shows the trench cells and a bought soldier changes its cell",
                 detail.replace("\n", "; "))

    if measure_seconds:
        measure(browser, measure_seconds)

    check_smaller_windows(browser, report)
    check_selection_in_a_smaller_window(browser, report, shotcheck_tool, out, rect, played)

    report.check(page_state(browser) == "running", "the game runs until Escape",
                 f"state {page_state(browser)}")
    browser.press_escape()
    try:
        wait_until("the page saying the game ended", GAME_END,
                   lambda: page_state(browser) != "running")
    except Failure:
        pass
    message = page_message(browser)
    report.check(page_state(browser) == "ended" and "ended" in message,
                 "Escape ends the game and the page says so",
                 f"state {page_state(browser)}, {message!r}")
    exceptions = browser.exceptions()
    report.check(not exceptions, "the page raised no exception", "; ".join(exceptions))


def check_smaller_windows(browser, report):
    """In a window smaller than the picture the page shows the whole picture
    smaller, centred, with its proportions; the canvas keeps its 1024 x 768."""
    for width, height in ((640, 400), (500, 700)):
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        time.sleep(0.3)
        shown = browser.evaluate(
            "(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();"
            " return [c.width, c.height, r.left, r.top, r.width, r.height]; })()")
        scale = min(width / 1024, height / 768)
        expected = [1024, 768, (width - 1024 * scale) / 2, (height - 768 * scale) / 2,
                    1024 * scale, 768 * scale]
        close = all(abs(a - b) <= 1 for a, b in zip(shown, expected))
        report.check(close, f"in a {width} x {height} window the picture is scaled down whole",
                     "canvas {}, shown at {:.0f},{:.0f} size {:.0f} x {:.0f}".format(
                         "x".join(map(str, shown[:2])), *shown[2:]))
    browser.call("Emulation.clearDeviceMetricsOverride")
    time.sleep(0.3)


def check_selection_in_a_smaller_window(browser, report, shotcheck_tool, out, rect, played):
    """A click on the picture shown smaller lands where the player sees it:
    the soldier clicked in a 640 x 400 window is selected (the sell button
    shows), and the right button clears the selection again."""
    browser.call("Emulation.setDeviceMetricsOverride",
                 {"width": 640, "height": 400, "deviceScaleFactor": 1, "mobile": False})
    time.sleep(0.3)
    left, top, width = browser.evaluate(
        "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
        " return [r.left, r.top, r.width]; })()")
    scale = width / 1024
    browser.click(left + CELL[0] * scale, top + CELL[1] * scale)
    browser.call("Emulation.clearDeviceMetricsOverride")
    time.sleep(0.5)
    selected = os.path.join(out, "selected.png")
    browser.screenshot(rect, selected)
    browser.click(rect["x"] + 400, rect["y"] + 200, button="right")
    time.sleep(0.5)
    cleared = os.path.join(out, "cleared.png")
    browser.screenshot(rect, cleared)
    passed, detail = shotcheck(shotcheck_tool, "selection", played, selected, cleared)
    report.check(passed, "a click on the smaller picture selects the soldier; the right button "
                 "clears it", detail.replace("\n", "; "))


def frame_rate_and_busy_share(browser, seconds):
    """Display frames a second and the share of the time the page's main
    thread was busy, over the next seconds."""
    def metrics():
        values = {m["name"]: m["value"] for m in browser.call("Performance.getMetrics")["metrics"]}
        return values["Timestamp"], values["TaskDuration"]

    browser.evaluate("window.valdrinFrames = 0; (function count() { window.valdrinFrames++;"
                     " requestAnimationFrame(count); })(); 0")
    start_time, start_busy = metrics()
    start_frames = browser.evaluate("window.valdrinFrames")
    time.sleep(seconds)
    end_time, end_busy = metrics()
    frames = browser.evaluate("window.valdrinFrames") - start_frames
    wall = end_time - start_time
    return frames / wall, (end_busy - start_busy) / wall


def measure(browser, seconds):
    """Prints the frame rate and the main thread's busy share over a stretch of play."""
    fps, busy = frame_rate_and_busy_share(browser, seconds)
    print(f"measured over {seconds:g} s of play: {fps:.1f} frames a second, "
          f"main thread busy {100 * busy:.1f} % of the time", flush=True)


def measure_reference_pages(browser_log, seconds):
    """The frame rates the same browser gives at this moment to an empty page
    and to a bare page that hands WebGL one whole picture a frame
    (frame_ceiling.html): what the game's own figure is to be read against
    on a loaded machine."""
    browser = Browser(browser_log)
    server = Server(os.path.dirname(os.path.abspath(__file__)))
    try:
        for name, url in (("an empty page", "data:text/html,<title>empty</title>"),
                          ("a page handing WebGL a 1024 x 768 picture a frame",
                           server.url + "frame_ceiling.html")):
            browser.call("Page.navigate", {"url": url})
            time.sleep(1)
            fps, busy = frame_rate_and_busy_share(browser, seconds)
            print(f"{name} in the same browser: {fps:.1f} frames a second, "
                  f"main thread busy {100 * busy:.1f} % of the time", flush=True)
    finally:
        server.stop()
        browser.close()


# Run in the page before the game's main: takes the engine out of the
# preloaded files, as a package built without it would be.
REMOVE_ENGINE = """
(() => {
  let module;
  Object.defineProperty(window, 'Module', {configurable: true, get() { return module; },
    set(value) {
      module = value;
      if (value.engineRemoved) return;
      value.engineRemoved = true;
      const initialized = value.onRuntimeInitialized;
      value.onRuntimeInitialized = function() {
        FS.unlink('/data/korvex.dll');
        if (initialized) initialized();
      };
    }});
})();
"""


def failures(page, out, report, browser_log):
    """A file missing from the server or from the game's files, and a browser
    without WebGL: the page must say so and the game must not run."""
    cases = [
        # (name, file left out, script before the page, extra browser flags,
        #  words the message must hold)
        ("the game's data package missing", "valdrin.data", None, (), ("valdrin.data",)),
        ("the game's code missing", "valdrin.wasm", None, (), ("valdrin.wasm",)),
        ("the page's script missing", "valdrin.js", None, (), ("valdrin.js",)),
        ("the engine missing from the game's files", None, REMOVE_ENGINE, (),
         ("Korvex Engine", "data/korvex.dll")),
        ("no WebGL in the browser", None, None, ("--disable-webgl",), ("WebGL",)),
    ]
    browser = None
    flags_of_browser = None
    try:
        for name, left_out, script, flags, words in cases:
            folder = tempfile.mkdtemp(prefix="valdrin-page-", dir=out)
            for file in os.listdir(page):
                if file != left_out:
                    shutil.copy(os.path.join(page, file), folder)
            if browser is None or flags_of_browser != flags:
                if browser:
                    browser.close()
                browser = Browser(browser_log, flags)
                flags_of_browser = flags
            added = script and browser.call("Page.addScriptToEvaluateOnNewDocument",
                                            {"source": script})["identifier"]
            server = Server(folder)
            try:
                try:
                    state = open_page(browser, server.url + "index.html", ("failed", "ended"))
                    # The reason may follow the first message.
                    time.sleep(0.5)
                except Failure:
                    state = page_state(browser)
                message = page_message(browser)
                report.check(state == "failed" and all(w in message for w in words),
                             f"{name}: the page says so", f"state {state}, {message!r}")
            finally:
                server.stop()
                shutil.rmtree(folder, ignore_errors=True)
                if added:
                    browser.call("Page.removeScriptToEvaluateOnNewDocument",
                                 {"identifier": added})
    finally:
        if browser:
            browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--page", required=True)
    parser.add_argument("--shotcheck", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--measure", type=float, default=0)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.page, "index.html")):
        print(f"no index.html in {args.page}", file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    report = Report()
    server = browser = None
    try:
        server = Server(args.page)
        browser = Browser(os.path.join(args.out, "chromium.log"))
        try:
            play(browser, server.url + "index.html", args.shotcheck, args.out, args.measure,
                 report)
        finally:
            browser.write_console(os.path.join(args.out, "console.log"))
        browser.close()
        browser = None
        if args.measure:
            measure_reference_pages(os.path.join(args.out, "chromium-reference.log"),
                                    args.measure)
        failures(args.page, args.out, report, os.path.join(args.out, "chromium-failures.log"))
    except Failure as failure:
        report.check(False, "browser session", str(failure))
    finally:
        if browser:
            browser.close()
        if server:
            server.stop()
    # The line the test command's closing count reads.
    print(f"browser session: {report.failed} tests failed out of {report.ran}")
    return 0 if report.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
