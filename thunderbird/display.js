// Runs in every displayed message: joins the soft wraps of its plain-text
// parts (div.moz-text-plain) in place and swaps between the joined and the
// original text when the button asks. The text goes to the background page,
// which judges its breaks; only text nodes are edited, block by block.
"use strict";

(() => {
  const { KIND, MARK, plan } = zemrakJoinPlan;
  // Elements that start a block of their own: a join never crosses one.
  const BLOCK_TAGS = new Set(["PRE", "DIV", "BLOCKQUOTE", "P", "TD", "TH", "LI", "TABLE", "BODY"]);
  const QUOTE_MARKER = "moz-txt-citetags";
  // Characters edited before the window gets a turn again: Gecko lays the
  // joined lines out anew, about 0.3 ms per KB of Japanese text here, so a
  // 1 MB message edited in one go stalled the window for 0.3 s.
  const CHARS_PER_SLICE = 16384;

  const parts = []; // { joined, original, shown } per plain-text part

  function blockOf(node) {
    let element = node.parentElement;
    while (element && !BLOCK_TAGS.has(element.tagName)) element = element.parentElement;
    return element;
  }

  function kindOf(textNode, block) {
    const parent = textNode.parentElement;
    if (parent === block) return KIND.PLAIN;
    const marker = parent.closest(`span.${QUOTE_MARKER}`);
    if (marker && getComputedStyle(marker).display === "none") return KIND.HIDDEN;
    return KIND.FIXED;
  }

  function segmentsOf(part) {
    const walker = document.createTreeWalker(part, NodeFilter.SHOW_TEXT);
    const nodes = [];
    const segments = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const block = blockOf(node);
      nodes.push(node);
      segments.push({ length: node.data.length, block, kind: kindOf(node, block) });
    }
    return { nodes, segments };
  }

  function markNode(mark, joiner) {
    if (mark === MARK.SPACE) return document.createTextNode(" ");
    if (mark !== MARK.JOINER || joiner === "") return null;
    const span = document.createElement("span");
    span.className = "zemrak-join";
    span.textContent = joiner;
    return span;
  }

  // Rewrites one text node with its edits: the cut characters go, each mark
  // comes in at its cut. Plain marks stay in the text node's own data.
  function applyEdits(node, edits, joiner) {
    const data = node.data;
    const pieces = [];
    let text = "";
    let at = 0;
    for (const { from, to, mark } of edits) {
      text += data.slice(at, from);
      const inserted = markNode(mark, joiner);
      if (inserted && inserted.nodeType === Node.TEXT_NODE) {
        text += inserted.data;
      } else if (inserted) {
        pieces.push(text, inserted);
        text = "";
      }
      at = to;
    }
    text += data.slice(at);
    if (pieces.length === 0) {
      node.data = text;
      return;
    }
    pieces.push(text);
    node.replaceWith(...pieces.filter((piece) => piece !== ""));
  }

  const nextTurn = () => new Promise((resolve) => setTimeout(resolve, 0));

  // Splits the long text nodes of a part after the first line end past every
  // CHARS_PER_SLICE characters. Done before the message is first laid out, it
  // costs nothing there, and each slice of edits then changes one piece of
  // the text (splitting after the first layout lays the whole text out again).
  function splitLongTextNodes(part) {
    const walker = document.createTreeWalker(part, NodeFilter.SHOW_TEXT);
    const longNodes = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.data.length > CHARS_PER_SLICE) longNodes.push(node);
    }
    for (let node of longNodes) {
      let lineEnd = node.data.indexOf("\n", CHARS_PER_SLICE);
      while (lineEnd !== -1 && lineEnd + 1 < node.data.length) {
        node = node.splitText(lineEnd + 1);
        lineEnd = node.data.indexOf("\n", CHARS_PER_SLICE);
      }
    }
  }

  async function joinPart(part) {
    const { nodes, segments } = segmentsOf(part);
    const text = nodes.map((node) => node.data).join("");
    const answer = await browser.runtime.sendMessage({ type: "zemrak-joins", text });
    const edits = plan(segments, answer.joins);
    if (edits.size === 0) return null;
    const original = part.cloneNode(true);
    let sliceChars = 0;
    for (const [index, nodeEdits] of edits) {
      sliceChars += nodes[index].data.length;
      applyEdits(nodes[index], nodeEdits, answer.joiner);
      if (sliceChars >= CHARS_PER_SLICE) {
        sliceChars = 0;
        await nextTurn();
      }
    }
    return original;
  }

  function stateName() {
    if (parts.length === 0) return "none";
    return parts[0].shown === parts[0].joined ? "joined" : "original";
  }

  function show(which) {
    for (const part of parts) {
      const next = part[which];
      if (part.shown !== next) {
        part.shown.replaceWith(next);
        part.shown = next;
      }
      next.dataset.zemrak = which;
    }
    return stateName();
  }

  async function joinMessage() {
    const plainParts = [...document.querySelectorAll("div.moz-text-plain")];
    plainParts.forEach(splitLongTextNodes);
    for (const part of plainParts) {
      try {
        const original = await joinPart(part);
        if (original) {
          parts.push({ joined: part, original, shown: part });
          part.dataset.zemrak = "joined";
          original.dataset.zemrak = "original";
        }
      } catch (error) {
        console.error("zemrak: a part of the message stays as it was:", error);
      }
    }
    document.documentElement.dataset.zemrak = "done";
    browser.runtime.sendMessage({ type: "zemrak-state", state: stateName() }).catch(() => {});
  }

  const ready = joinMessage();

  browser.runtime.onMessage.addListener((message) => {
    if (message?.type !== "zemrak-toggle") return undefined;
    return ready.then(() => show(stateName() === "joined" ? "original" : "joined"));
  });
})();
