// The background page: holds the joining module (WebAssembly), registers the
// display script, judges the text that script sends and runs the button.
import createZemrak from "./zemrak.mjs";
import { readSettings, unfoldOptions } from "./settings.js";

const DISPLAY_SCRIPT = {
  id: "zemrak-display",
  js: ["join_plan.js", "display.js"],
  css: ["display.css"],
  // Before the first layout: the display script splits long texts then.
  runAt: "document_end",
};
const MARK_CODES = { none: 0, space: 1, joiner: 2 };

let zemrakModule = null;

function zemrak() {
  zemrakModule ??= fetch(browser.runtime.getURL("zemrak-core.wasm"))
    .then((response) => response.arrayBuffer())
    .then((wasmBinary) => createZemrak({ wasmBinary }));
  return zemrakModule;
}

// Registers the display script, again when an earlier version of the add-on
// left one of another form.
async function registerDisplayScript() {
  const { messageDisplay } = browser.scripting;
  const present = (await messageDisplay.getRegisteredScripts()).find(
    (script) => script.id === DISPLAY_SCRIPT.id,
  );
  const form = (script) => JSON.stringify([script.js, script.css, script.runAt]);
  if (present && form(present) === form(DISPLAY_SCRIPT)) return;
  if (present) await messageDisplay.unregisterScripts({ ids: [DISPLAY_SCRIPT.id] });
  await messageDisplay.registerScripts([DISPLAY_SCRIPT]);
}

// The joined breaks of text: a flat array [start, end, mark code, ...] and
// the joiner that a mark code 2 stands for.
async function joinsOf(text) {
  const [module, settings] = await Promise.all([zemrak(), readSettings()]);
  const options = unfoldOptions(settings);
  const joins = [];
  for (const verdict of module.verdicts(text, options)) {
    if (verdict.join) joins.push(verdict.start, verdict.end, MARK_CODES[verdict.mark] ?? 0);
  }
  return { joins, joiner: options.joiner ?? "\u2010" };
}

async function showState(tabId, state) {
  if (state === "none") {
    await browser.messageDisplayAction.disable(tabId);
    return;
  }
  await browser.messageDisplayAction.enable(tabId);
  const title = browser.i18n.getMessage(state === "joined" ? "showOriginal" : "showJoined");
  await browser.messageDisplayAction.setTitle({ tabId, title });
}

browser.runtime.onMessage.addListener((message, sender) => {
  if (message?.type === "zemrak-joins") return joinsOf(String(message.text));
  if (message?.type === "zemrak-state" && sender.tab) return showState(sender.tab.id, message.state);
  return undefined;
});

browser.messageDisplayAction.onClicked.addListener(async (tab) => {
  const state = await browser.tabs.sendMessage(tab.id, { type: "zemrak-toggle" });
  await showState(tab.id, state);
});

registerDisplayScript().catch((error) => {
  console.error("zemrak: the display script could not be registered:", error);
});
