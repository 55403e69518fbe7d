// Headless Chromium driven over the DevTools protocol on a pipe
// (--remote-debugging-pipe: commands go in on fd 3, answers and events come
// out on fd 4, each one JSON message ended by a NUL), so no port, socket or
// WebSocket library is needed.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const CHROMIUM = process.env.ZEMRAK_CHROMIUM ?? '/usr/bin/chromium';
const ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--remote-debugging-pipe',
  '--no-first-run', '--no-default-browser-check', '--disable-extensions',
  '--disable-background-networking', '--disable-sync', '--window-size=1000,800'];

export async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zemrak-chromium-'));
  // In a process group of its own, so that close() can end the helper
  // processes that outlive the browser.
  const child = spawn(CHROMIUM, [...ARGS, `--user-data-dir=${profile}`, 'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
  let log = '';
  child.stderr.on('data', (chunk) => { log = (log + chunk).slice(-4000); });

  let nextId = 1;
  const pending = new Map();
  const listeners = new Set();
  let buffered = '';
  child.stdio[4].on('data', (chunk) => {
    buffered += chunk.toString('utf8');
    let end;
    while ((end = buffered.indexOf('\0')) >= 0) {
      const message = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      if (message.id && pending.has(message.id)) {
        const { resolve, reject, method } = pending.get(message.id);
        pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else {
        listeners.forEach((listener) => listener(message));
      }
    }
  });
  let failure = null;
  function failAll(reason) {
    failure ??= reason;
    for (const { reject, method } of pending.values()) reject(new Error(`${method}: ${failure}`));
    pending.clear();
  }
  const exited = new Promise((resolve) => child.on('exit', resolve));
  exited.then((code) => failAll(`Chromium exited (${code}):\n${log}`));
  child.on('error', (error) => failAll(`Chromium did not start: ${error.message}`));
  child.stdio[3].on('error', (error) => failAll(`the pipe to Chromium broke: ${error.message}`));

  function send(method, params = {}, sessionId = undefined) {
    const id = nextId++;
    return new Promise((resolve, reject) => {
      if (failure) {
        reject(new Error(`${method}: ${failure}`));
        return;
      }
      pending.set(id, { resolve, reject, method });
      child.stdio[3].write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
    });
  }

  function nextEvent(method, sessionId) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (message.method === method && message.sessionId === sessionId) {
          listeners.delete(listener);
          resolve(message.params);
        }
      };
      listeners.add(listener);
    });
  }

  async function close() {
    child.stdio[3].end();
    if (child.exitCode === null) child.kill();
    await exited;
    // Chromium's helper processes may still be writing to the profile
    // after the browser has exited (the removal then met ENOTEMPTY): they
    // are ended with their group first.
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // the group has already gone
    }
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }

  await send('Browser.getVersion');
  return { send, nextEvent, close };
}

// A tab showing url, with calls that run in its page.
export async function openPage(browser, url) {
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
  const send = (method, params) => browser.send(method, params, sessionId);
  await send('Page.enable');
  const loaded = browser.nextEvent('Page.loadEventFired', sessionId);
  await send('Page.navigate', { url });
  await loaded;

  // The value of a JavaScript expression in the page (a promise is awaited).
  async function evaluate(expression) {
    const { result, exceptionDetails } = await send('Runtime.evaluate',
      { expression, awaitPromise: true, returnByValue: true });
    if (exceptionDetails) {
      throw new Error(`in the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  }

  async function setFileInput(selector, file) {
    const { root } = await send('DOM.getDocument');
    const { nodeId } = await send('DOM.querySelector', { nodeId: root.nodeId, selector });
    await send('DOM.setFileInputFiles', { nodeId, files: [file] });
  }

  return { send, evaluate, setFileInput };
}
