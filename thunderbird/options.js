// The options page: the rules and the join mark, saved as they change.
import { readSettings, saveSettings } from "./settings.js";

const form = document.getElementById("settings");
const status = document.getElementById("status");

for (const element of document.querySelectorAll("[data-i18n]")) {
  element.textContent = browser.i18n.getMessage(element.dataset.i18n);
}

function formSettings() {
  return {
    rules: form.rules.value,
    markJoins: form.markJoins.checked,
    joiner: form.joiner.value,
  };
}

async function load() {
  const settings = await readSettings();
  form.rules.value = settings.rules;
  form.markJoins.checked = settings.markJoins;
  form.joiner.value = settings.joiner;
  form.joiner.disabled = !settings.markJoins;
  form.dataset.loaded = "true";
}

form.addEventListener("input", async () => {
  form.joiner.disabled = !form.markJoins.checked;
  status.textContent = "";
  await saveSettings(formSettings());
  status.textContent = browser.i18n.getMessage("settingsSaved");
});

load();
