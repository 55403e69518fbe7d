// The add-on's settings, kept in storage.local, and the joining options they
// make.

export const DEFAULT_SETTINGS = Object.freeze({
  rules: "reading", // "reading" or "plugin"
  markJoins: false, // false: the rules' own mark; true: joiner below
  joiner: "\u2010",
});

const RULES = new Set(["reading", "plugin"]);

export async function readSettings() {
  return browser.storage.local.get(DEFAULT_SETTINGS);
}

export function saveSettings(settings) {
  return browser.storage.local.set(settings);
}

export function unfoldOptions(settings) {
  return {
    rules: RULES.has(settings.rules) ? settings.rules : DEFAULT_SETTINGS.rules,
    joiner: settings.markJoins ? String(settings.joiner) : null,
    explain: false,
    mail: false,
  };
}
