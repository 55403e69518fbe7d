#!/usr/bin/env python3
"""The Thunderbird add-on in a real Thunderbird, headless.

    thunderbird_addon.py ZEMRAK.XPI
    xvfb-run -a -s "-screen 0 1280x800x24" thunderbird_addon.py --screenshot OUT.PNG ZEMRAK.XPI

A fresh profile in a temporary folder gets the add-on (the package dropped
into its extensions/ folder under the add-on's id), a Local Folders account
and one mbox folder of test messages (thunderbird_messages.py). Thunderbird
starts with --headless and Marionette on a port of its own choosing; the test
shows each message in the mail tab through Marionette, waits for the add-on
to mark the message document done and reads back what is displayed: the
visible text of each plain-text part, its links, quote markers and
quotations. Then it presses the add-on's button to see the original text and
presses it again.

Exits 77, which CTest counts as skipped, when Thunderbird is not installed.
Nothing goes over the network.

With --screenshot, Thunderbird runs on the X display instead (Xvfb), shows
the quoted reply with its joins marked and saves a picture of its window
(a Japanese font such as fonts-ipafont-gothic must be installed).
"""

import base64
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import thunderbird_messages as fixture  # noqa: E402
from marionette import Marionette  # noqa: E402

ADDON_ID = "unfold@zemrak"
SKIP = 77
START_SECONDS = 60

PREFERENCES = {
    "marionette.port": 0,
    "xpinstall.signatures.required": False,
    "extensions.autoDisableScopes": 0,
    "extensions.update.enabled": False,
    "app.update.disabledForTesting": True,
    "mail.shell.checkDefaultClient": False,
    "mailnews.start_page.enabled": False,
    "mail.provider.suppress_dialog_on_startup": True,
    "mail.rights.version": 1,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "mailnews.database.global.indexer.enabled": False,
    # Nothing to reach: no connectivity or captive-portal probes.
    "network.connectivity-service.enabled": False,
    "network.captive-portal-service.enabled": False,
    "mail.accountmanager.accounts": "account1",
    "mail.accountmanager.localfoldersserver": "server1",
    "mail.account.account1.server": "server1",
    "mail.server.server1.hostname": "Local Folders",
    "mail.server.server1.name": "Local Folders",
    "mail.server.server1.type": "none",
    "mail.server.server1.userName": "nobody",
}


def write_profile(profile, xpi, extra_preferences=None):
    mail = os.path.join(profile, "Mail", "Local Folders")
    os.makedirs(mail)
    fixture.write_mbox(os.path.join(mail, fixture.FOLDER))
    if xpi:
        os.makedirs(os.path.join(profile, "extensions"))
        shutil.copy(xpi, os.path.join(profile, "extensions", ADDON_ID + ".xpi"))
    preferences = dict(PREFERENCES, **{"mail.server.server1.directory": mail},
                       **(extra_preferences or {}))
    with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as user_js:
        for name, value in preferences.items():
            literal = {True: "true", False: "false"}.get(value) if isinstance(value, bool) else None
            if literal is None:
                literal = str(value) if isinstance(value, int) else '"%s"' % value
            user_js.write(f'user_pref("{name}", {literal});\n')


def start_thunderbird(profile, log, headless=True):
    process = subprocess.Popen(
        ["thunderbird", "--marionette", "-remote-allow-system-access", "--no-remote",
         "--profile", profile] + (["--headless"] if headless else []),
        stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    port_file = os.path.join(profile, "MarionetteActivePort")
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline and process.poll() is None:
        if os.path.exists(port_file) and open(port_file).read().strip():
            return process, Marionette(int(open(port_file).read()))
        time.sleep(0.2)
    process.kill()
    raise RuntimeError("Thunderbird did not open its Marionette port")


# Every script below starts with this: until(test) answers test()'s first
# truthy value, checked every 50 ms, or fails after WAIT_MS.
UNTIL = r"""
const WAIT_MS = 60000;
const until = (test) => new Promise((done, fail) => {
  const deadline = Date.now() + WAIT_MS;
  (async function check() {
    let value = null;
    try { value = await test(); } catch (error) { value = null; }
    if (value) return done(value);
    if (Date.now() > deadline) return fail(new Error("gave up waiting: " + test));
    setTimeout(check, 50);
  })();
});
const answer = (work) => work.then(resolve, (error) => resolve({ error: String(error) }));
"""

# Shows the message with the given Message-ID in the mail tab and answers, once
# the add-on has marked its document done (or, with withAddOn false, once the
# document is loaded), what the reader sees.
SHOW_MESSAGE = r"""
const [folderName, messageId, withAddOn, resolve] = arguments;
""" + UNTIL + r"""
const { MailServices } = ChromeUtils.importESModule("resource:///modules/MailServices.sys.mjs");
const folder = MailServices.accounts.localFoldersServer.rootFolder.getChildNamed(folderName);
const about3Pane = document.getElementById("tabmail").currentAbout3Pane;
if (about3Pane.gFolder?.URI !== folder.URI) about3Pane.displayFolder(folder.URI);
const messagePane = () =>
  about3Pane.messageBrowser.contentDocument.getElementById("messagepane").contentDocument;
function rowOfMessage() {
  const view = about3Pane.gDBView;
  for (let row = 0; view && row < view.rowCount; row++) {
    if (view.getMsgHdrAt(row).messageId === messageId) return { row, key: view.getMsgHdrAt(row).messageKey };
  }
  return null;
}
function visibleText(root) {
  const view = root.ownerDocument.defaultView;
  const walker = root.ownerDocument.createTreeWalker(root, NodeFilter.SHOW_TEXT);
  let text = "";
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    let hidden = false;
    for (let e = node.parentElement; e && e !== root.parentElement; e = e.parentElement) {
      if (view.getComputedStyle(e).display === "none") { hidden = true; break; }
    }
    if (!hidden) text += node.data;
  }
  return text;
}
function describe(doc) {
  const parts = [...doc.querySelectorAll("div.moz-text-plain, div.moz-text-flowed, div.moz-text-html")];
  return parts.map((part) => ({
    kind: part.className.split(" ")[0],
    state: part.dataset.zemrak || "",
    visible: visibleText(part),
    text: part.textContent,
    links: [...part.querySelectorAll("a")].map((a) => [a.className, a.href, a.textContent]),
    citeTags: [...part.querySelectorAll("span.moz-txt-citetags")].map((span) => span.textContent),
    quotations: part.querySelectorAll('blockquote[type="cite"]').length,
    marks: part.querySelectorAll(".zemrak-join").length,
  }));
}
answer((async () => {
  const { row, key } = await until(rowOfMessage);
  about3Pane.threadTree.selectedIndex = row;
  const doc = await until(() => {
    const doc = messagePane();
    const shown = doc?.URL.startsWith("mailbox:") &&
      new URL(doc.URL).searchParams.get("number") === String(key);
    return shown && doc.readyState === "complete" &&
      (!withAddOn || doc.documentElement.dataset.zemrak === "done") && doc;
  });
  return { parts: describe(doc) };
})());
"""

# Presses the add-on's button in the message header and answers, once the
# plain-text part is in the wanted state and the button's tooltip has
# changed, what the reader sees.
PRESS_BUTTON = r"""
const [addonId, wanted, resolve] = arguments;
""" + UNTIL + r"""
const aboutMessage = document.getElementById("tabmail").currentAbout3Pane.messageBrowser.contentDocument;
const doc = aboutMessage.getElementById("messagepane").contentDocument;
answer((async () => {
  const button = aboutMessage.querySelector(`[data-extensionid="${addonId}"]`);
  if (!button) throw new Error("no button");
  const before = button.getAttribute("tooltiptext");
  button.click();
  const part = await until(() => {
    const part = doc.querySelector("div.moz-text-plain");
    return part?.dataset.zemrak === wanted && button.getAttribute("tooltiptext") !== before && part;
  });
  return { visible: part.textContent, title: button.getAttribute("tooltiptext") };
})());
"""

# Opens the add-on's options page in a tab, sets its form through Marionette's
# own actor in that page (add-on pages run in another process), waits for the
# page to say the settings are saved and closes the tab.
SET_OPTIONS = r"""
const [addonId, values, resolve] = arguments;
""" + UNTIL + r"""
const url = WebExtensionPolicy.getByID(addonId).getURL("options.html");
const tabmail = document.getElementById("tabmail");
const tab = tabmail.openTab("contentTab", { url });
const inPage = (script, ...args) => tab.browser.browsingContext.currentWindowGlobal
  .getActor("MarionetteCommands").executeScript(script, args, {});
answer((async () => {
  await until(() => inPage(`
    const [values] = arguments;
    const form = document.getElementById("settings");
    if (form?.dataset.loaded !== "true") return false;
    form.rules.value = values.rules;
    form.markJoins.checked = values.markJoins;
    form.joiner.value = values.joiner;
    form.dispatchEvent(new Event("input", { bubbles: true }));
    return true;`, values));
  const status = await until(() => inPage(`return document.getElementById("status").textContent;`));
  tabmail.closeTab(tab);
  return { status };
})());
"""

TITLE_TO_ORIGINAL = "Show the text as it was sent"
TITLE_TO_JOINED = "Show the text with its soft wraps joined"
JOINER = "\u2010"


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, condition, detail=""):
        if condition:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL {name}" + (f": {detail}" if detail else ""))


def joined(lines):
    return "".join(lines)


def check_plain(checks, name, parts, lines):
    part = parts[0]
    checks.check(f"{name}: one plain part", [p["kind"] for p in parts] == ["moz-text-plain"],
                 [p["kind"] for p in parts])
    checks.check(f"{name}: marked joined", part["state"] == "joined", part["state"])
    checks.check(f"{name}: paragraph joined", joined(lines) in part["visible"], part["visible"])
    checks.check(f"{name}: greeting and closing apart",
                 part["visible"].startswith(f"{fixture.GREETING}\n\n")
                 and f"\n\n{fixture.CLOSING}" in part["visible"], part["visible"])


def check_reply(checks, parts):
    part = parts[0]
    visible = part["visible"]
    quotation = [line[2:] for line in fixture.REPLY_QUOTATION]
    checks.check("reply: quotation joined behind its hidden marker", joined(quotation) in visible,
                 visible)
    checks.check("reply: quote markers kept", part["citeTags"].count("> ") == 2
                 and any(tag.startswith("> >") or tag.startswith(">>") for tag in part["citeTags"]),
                 part["citeTags"])
    checks.check("reply: quotations kept", part["quotations"] >= 2, part["quotations"])
    checks.check("reply: deeper quotation apart", f"{fixture.REPLY_NESTED[4:]}\n" in visible,
                 visible)
    checks.check("reply: own paragraph joined", joined(fixture.REPLY_PARAGRAPH) in visible, visible)
    checks.check("reply: signature lines apart", "\n".join(fixture.SIGNATURE[1:]) in visible,
                 visible)


SET_PREFERENCE = r"""
const [name, value, resolve] = arguments;
Services.prefs.setBoolPref(name, value);
resolve({});
"""


def check_shown_quote_markers(checks, marionette, show):
    """With graphical quoting off the quote markers are shown: a join across
    one would hide it, so quoted lines keep their breaks."""
    run(marionette, SET_PREFERENCE, "mail.quoted_graphical", False)
    show("utf8")
    part = show("reply")[0]
    run(marionette, SET_PREFERENCE, "mail.quoted_graphical", True)
    visible = part["visible"]
    checks.check("shown quote markers: quoted lines apart",
                 "\n".join(fixture.REPLY_QUOTATION) in visible, visible)
    checks.check("shown quote markers: markers kept", part["citeTags"].count("> ") == 2,
                 part["citeTags"])
    checks.check("shown quote markers: own paragraph joined",
                 joined(fixture.REPLY_PARAGRAPH) in visible, visible)


def check_link(checks, parts):
    part = parts[0]
    checks.check("link: paragraph joined", joined(fixture.LINK_PARAGRAPH) in part["visible"],
                 part["visible"])
    checks.check("link: link kept", [link[1:] for link in part["links"]]
                 == [[fixture.LINK_URL, fixture.LINK_URL]], part["links"])


def check_untouched(checks, name, parts, kind, lines):
    part = parts[0]
    checks.check(f"{name}: shown as {kind}", part["kind"] == kind, part["kind"])
    checks.check(f"{name}: not marked", part["state"] == "", part["state"])
    checks.check(f"{name}: breaks kept", "\n".join(lines) in part["text"]
                 or "\n".join(lines).replace("\n", " ") in part["text"], part["text"])


def check_long(checks, parts):
    visible = parts[0]["visible"]
    paragraphs = fixture.long_paragraphs()
    missing = [number for number, lines in enumerate(paragraphs, 1) if joined(lines) not in visible]
    checks.check(f"long: all {len(paragraphs)} paragraphs joined", not missing,
                 f"{len(missing)} not joined, first {missing[:3]}")


def run(marionette, script, *args):
    """Runs one of the scripts above; a script that gave up raises."""
    result = marionette.run(script, *args)
    if "error" in result:
        raise RuntimeError(result["error"])
    return result


def show_message(marionette, name, with_addon=True):
    """The parts of test message NAME as displayed."""
    return run(marionette, SHOW_MESSAGE, fixture.FOLDER, f"{name}@zemrak.test", with_addon)["parts"]


def check_button(checks, marionette):
    fixture_lines = fixture.PLAIN["utf8"][2]
    original = run(marionette, PRESS_BUTTON, ADDON_ID, "original")
    checks.check("button: original text shown", "\n".join(fixture_lines) in original["visible"],
                 original)
    again = run(marionette, PRESS_BUTTON, ADDON_ID, "joined")
    checks.check("button: joined text shown again", joined(fixture_lines) in again["visible"], again)
    checks.check("button: title tells what a press shows",
                 (original["title"], again["title"]) == (TITLE_TO_JOINED, TITLE_TO_ORIGINAL),
                 (original["title"], again["title"]))


def check_options(checks, marionette, show):
    status = run(marionette, SET_OPTIONS, ADDON_ID,
                 {"rules": "reading", "markJoins": True, "joiner": JOINER})["status"]
    checks.check("options: saved", status == "Saved.", status)
    lines = fixture.PLAIN["iso2022"][2]
    part = show("iso2022")[0]
    checks.check("options: join marked", f"{lines[0]}{JOINER}{lines[1]}" in part["visible"]
                 and part["marks"] == 1, (part["marks"], part["visible"]))


def run_checks(marionette):
    checks = Checks()

    def show(name):
        return show_message(marionette, name)

    for name, (_, _, lines) in fixture.PLAIN.items():
        check_plain(checks, name, show(name), lines)
    check_reply(checks, show("reply"))
    check_link(checks, show("link"))
    check_untouched(checks, "flowed", show("flowed"), "moz-text-flowed", fixture.FLOWED_PARAGRAPH)
    check_untouched(checks, "html", show("html"), "moz-text-html", fixture.HTML_PARAGRAPH)
    check_long(checks, show("long"))
    check_shown_quote_markers(checks, marionette, show)
    show("utf8")
    check_button(checks, marionette)
    check_options(checks, marionette, show)
    return checks


WINDOW_SIZE = (1200, 760)
# The classic layout: the message below the list, as wide as the window.
SCREENSHOT_PREFERENCES = {"mail.pane_config.dynamic": 0}


def take_screenshot(marionette, path):
    run(marionette, SET_OPTIONS, ADDON_ID, {"rules": "reading", "markJoins": True, "joiner": JOINER})
    marionette.run("window.resizeTo(...arguments[0]); arguments[1](true);", WINDOW_SIZE)
    show_message(marionette, "reply")
    png = marionette.command("WebDriver:TakeScreenshot", {"full": False})["value"]
    with open(path, "wb") as out:
        out.write(base64.b64decode(png))


@contextlib.contextmanager
def thunderbird(xpi, headless=True, preferences=None):
    """A Thunderbird on a fresh profile with the add-on XPI (none when XPI is
    None): yields its Marionette client and the path of its log."""
    with tempfile.TemporaryDirectory(prefix="zemrak-thunderbird-") as work:
        profile = os.path.join(work, "profile")
        write_profile(profile, xpi, preferences)
        log_path = os.path.join(work, "thunderbird.log")
        with open(log_path, "w") as log:
            process, marionette = start_thunderbird(profile, log, headless)
            try:
                yield marionette, log_path
            finally:
                marionette.quit()
                try:
                    process.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    process.kill()


def log_excerpt(log_path):
    with open(log_path, errors="replace") as log:
        lines = [line for line in log if "zemrak" in line or "JavaScript error" in line]
    return "".join(lines[-40:])


def main():
    arguments = sys.argv[1:]
    screenshot = None
    if arguments[:1] == ["--screenshot"] and len(arguments) == 3:
        screenshot = os.path.abspath(arguments[1])
        arguments = arguments[2:]
    if len(arguments) != 1:
        print(f"usage: {sys.argv[0]} [--screenshot OUT.PNG] ZEMRAK.XPI", file=sys.stderr)
        return 2
    xpi = os.path.abspath(arguments[0])
    if not shutil.which("thunderbird"):
        print("thunderbird is not installed: skipped")
        return SKIP
    if screenshot:
        with thunderbird(xpi, headless=False, preferences=SCREENSHOT_PREFERENCES) as (marionette, _):
            take_screenshot(marionette, screenshot)
        return 0
    with thunderbird(xpi) as (marionette, log_path):
        checks = run_checks(marionette)
        if checks.failed:
            print(log_excerpt(log_path))
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
