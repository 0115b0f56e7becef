#!/usr/bin/python3
"""Take the start window from the program, for the site's HTML.

Used by tools/web_site.py while it builds the site:

  import start_window
  title, markup = start_window.take(SITE_DIR)

SITE_DIR holds the whole site, its index.html without a start window. It
is served on 127.0.0.1 (tools/serve_site.py) and loaded in Debian's
headless chromium, driven through the DevTools protocol over a pipe (no
driver library, no network port but the server's); once the program has
shown its start window and handled everything it queued, the page's window
element and the document's title are taken as the page holds them. The
page layer (app/web/page/page.js) takes that markup over at the program's
start, so the start window in the HTML is the program's own, whatever
changes in ui/ or in the frame.

The build fails, with what the page said, when the page throws, writes an
error to its console, or has not shown its window within
DORVESSA_START_WINDOW_CEILING seconds (120 by default: a ceiling for a
machine under load; it takes about 2 s). DORVESSA_CHROMIUM names the
browser (/usr/bin/chromium by default).
"""

import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve_site  # noqa: E402  (the site served as any host serves it)

CHROMIUM = os.environ.get("DORVESSA_CHROMIUM", "/usr/bin/chromium")
CEILING = float(os.environ.get("DORVESSA_START_WINDOW_CEILING", "120"))

# Run in the page once it has loaded: waits until the program runs and has
# handled everything queued (a posted entry makes its loop come round to
# an empty queue) and the page has placed the texts, then takes the window.
TAKE = """(async () => {
  const root = document.documentElement;
  const running = () => root.dataset.state === 'running';
  if (!running()) {
    await new Promise((resolve) => new MutationObserver((_, o) => {
      if (running()) { o.disconnect(); resolve(); }
    }).observe(root, { attributes: true, attributeFilter: ['data-state'] }));
  }
  const idle = Page.idle();
  Page.post();
  await idle;
  // Its faces loaded and the texts placed on the pixels (at the next frame).
  await document.fonts.ready;
  await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
  const w = document.querySelector('#page > .window.page');
  // Without the faces the page chose for this browser's screen (the
  // Song face's strikes): the site's CSS chooses for the player's until
  // the page's layer does.
  const copy = w && w.cloneNode(true);
  if (copy) for (const f of copy.querySelectorAll('[data-strike]')) delete f.dataset.strike;
  return { title: document.querySelector('title').textContent, window: copy ? copy.outerHTML : '' };
})()"""


class Failure(Exception):
    pass


class Browser:
    """Headless chromium over --remote-debugging-pipe: the browser reads the
    protocol's messages on its descriptor 3 and writes on 4, each ended by a
    NUL byte."""

    def __init__(self, deadline):
        self.deadline = deadline
        self.profile = tempfile.mkdtemp(prefix="dorvessa-start-window-")
        self.log = tempfile.TemporaryFile()
        to_browser, self.out = os.pipe()
        self.inp, from_browser = os.pipe()
        args = [CHROMIUM, "--headless=new", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
                f"--user-data-dir={self.profile}", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-default-apps",
                # A desktop screen that shows the window at its own size.
                "--window-size=1024,768", "--force-device-scale-factor=1", "about:blank"]
        self.process = subprocess.Popen(
            ["/bin/sh", "-c", f'exec "$@" 3<&{to_browser} 4>&{from_browser}', "sh", *args],
            pass_fds=(to_browser, from_browser), stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log)
        os.close(to_browser)
        os.close(from_browser)
        self.buffer = b""
        self.last = 0
        self.events = []

    def send(self, method, params=None, session=None):
        self.last += 1
        message = {"id": self.last, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        return self.last

    def receive(self):
        while b"\0" not in self.buffer:
            left = self.deadline - time.monotonic()
            if left <= 0:
                raise Failure(f"no start window within {CEILING:.0f} s")
            ready, _, _ = select.select([self.inp], [], [], left)
            if ready:
                chunk = os.read(self.inp, 1 << 16)
                if not chunk:
                    raise Failure("the browser ended")
                self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        sent = self.send(method, params, session)
        while True:
            message = self.receive()
            if message.get("id") == sent:
                if "error" in message:
                    raise Failure(f"{method}: {message['error'].get('message')}")
                return message["result"]
            self.events.append(message)

    def wait_for(self, method):
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    return self.events.pop(i)
            self.events.append(self.receive())

    def problems(self):
        found = []
        for event in self.events:
            params = event.get("params", {})
            if event.get("method") == "Runtime.exceptionThrown":
                details = params.get("exceptionDetails", {})
                found.append(details.get("exception", {}).get("description") or details.get("text"))
            elif event.get("method") == "Runtime.consoleAPICalled" and params.get("type") in ("error", "warning"):
                found.append(" ".join(str(a.get("value", a.get("description"))) for a in params.get("args", [])))
            elif event.get("method") == "Log.entryAdded" and params.get("entry", {}).get("level") in ("error",
                                                                                                    "warning"):
                found.append(params["entry"].get("text"))
        return found

    def close(self):
        try:
            self.send("Browser.close")
            self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        os.close(self.out)
        os.close(self.inp)
        shutil.rmtree(self.profile, ignore_errors=True)

    def output(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")[-2000:]


def take(folder):
    """The start window's title and markup, as the program makes them."""
    serve_site.Handler.site = folder
    server = serve_site.Server(("127.0.0.1", 0), serve_site.Handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    browser = Browser(time.monotonic() + CEILING)
    try:
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            browser.call(f"{domain}.enable", session=session)
        browser.call("Page.navigate", {"url": url}, session=session)
        browser.wait_for("Page.loadEventFired")
        result = browser.call("Runtime.evaluate", {"expression": TAKE, "awaitPromise": True, "returnByValue": True},
                              session=session)
        if "exceptionDetails" in result:
            raise Failure(result["exceptionDetails"].get("exception", {}).get("description", "the page threw"))
        problems = browser.problems()
        if problems:
            raise Failure("the page reported: " + "; ".join(problems))
        taken = result["result"]["value"]
        if not taken["window"]:
            raise Failure("the page shows no window")
        return taken["title"], taken["window"]
    except Failure as e:
        raise SystemExit(f"start_window.py: {e}\n{browser.output()}")
    finally:
        browser.close()
        server.shutdown()
        server.server_close()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    title, markup = take(sys.argv[1])
    print(title)
    print(markup)
