// Page side of the grammar guide: coloured marks around the selection, the page's own find
// (the k-th occurrence of a word, and find-next with wrap-around) and the marked copy's body.
// The text walked here is the visible text the program's content search counts in
// (grammar_search.cpp): keep the two rules the same.
(function () {
  "use strict";
  if (window.pellacorGrammar) return;
  var RAW = { SCRIPT: 1, STYLE: 1, TITLE: 1, TEXTAREA: 1, XMP: 1, IFRAME: 1, NOEMBED: 1, NOFRAMES: 1, NOSCRIPT: 1, TEMPLATE: 1 };
  var BLOCK = {};
  ("ADDRESS ARTICLE ASIDE BLOCKQUOTE BR CAPTION CENTER DD DETAILS DIALOG DIR DIV DL DT FIELDSET FIGCAPTION FIGURE " +
   "FOOTER FORM H1 H2 H3 H4 H5 H6 HEADER HR LI MAIN MENU NAV OL P PRE SECTION SUMMARY TABLE TBODY TD TFOOT TH " +
   "THEAD TR UL").split(" ").forEach(function (t) { BLOCK[t] = 1; });

  function isSpace(c) { return c === " " || c === "\t" || c === "\n" || c === "\r" || c === "\f" || c === "\u00a0"; }
  function lower(c) { var l = c.toLowerCase(); return l.length === 1 ? l : c; }

  // The folded visible text with, for every character, the text node and offset it came from
  // (no node for the blank of a block edge).
  function collect() {
    var chars = [], nodes = [], offs = [];
    function put(c, node, off) {
      if (isSpace(c)) {
        if (chars.length && chars[chars.length - 1] === " ") return;
        c = " ";
      } else {
        c = lower(c);
      }
      chars.push(c); nodes.push(node); offs.push(off);
    }
    function walk(n) {
      for (var c = n.firstChild; c; c = c.nextSibling) {
        if (c.nodeType === 3) {
          for (var i = 0; i < c.data.length; i++) put(c.data[i], c, i);
        } else if (c.nodeType === 1) {
          if (RAW[c.tagName]) continue;
          var block = BLOCK[c.tagName];
          if (block) put(" ", null, 0);
          walk(c);
          if (block) put(" ", null, 0);
        }
      }
    }
    walk(document.body);
    return { text: chars.join(""), nodes: nodes, offs: offs };
  }

  function fold(word) {
    var out = "";
    word = String(word).replace(/^[ \t\n\r\f\u00a0]+|[ \t\n\r\f\u00a0]+$/g, "");
    for (var i = 0; i < word.length; i++) {
      var c = word[i];
      if (isSpace(c)) { if (out[out.length - 1] !== " ") out += " "; } else out += lower(c);
    }
    return out;
  }

  var WORD = /[\p{L}\p{N}_]/u;
  function wholeWordAt(text, at, len) {
    return !(at > 0 && WORD.test(text[at - 1])) && !(at + len < text.length && WORD.test(text[at + len]));
  }

  // Selects text[at, at + len) of a collected page and brings it into view.
  function selectSpan(page, at, len) {
    var range = document.createRange();
    range.setStart(page.nodes[at], page.offs[at]);
    range.setEnd(page.nodes[at + len - 1], page.offs[at + len - 1] + 1);
    var sel = window.getSelection();
    sel.removeAllRanges();
    sel.addRange(range);
    var box = range.getBoundingClientRect();
    if (box.top < 0 || box.bottom > window.innerHeight) window.scrollBy(0, box.top - window.innerHeight / 3);
  }

  function find(page, needle, from, whole) {
    for (var at = page.text.indexOf(needle, from); at >= 0; at = page.text.indexOf(needle, at + 1))
      if (!whole || wholeWordAt(page.text, at, needle.length)) return at;
    return -1;
  }

  var findFrom = 0;

  function marks(name) { return document.querySelectorAll('[name="' + name + '"]'); }

  // The body as the marked copy keeps it: without the program's own working attributes.
  function bodyHtml() {
    var copy = document.body.cloneNode(true);
    copy.querySelectorAll("*").forEach(function (e) {
      Array.prototype.slice.call(e.attributes).forEach(function (a) {
        if (a.name.indexOf("data-pellacor") === 0) e.removeAttribute(a.name);
      });
    });
    return copy.innerHTML;
  }

  window.pellacorGrammar = {
    // The k-th occurrence (from 1) of word, counted as the content search counts; false when the
    // page has fewer.
    selectOccurrence: function (word, k) {
      var needle = fold(word);
      if (!needle || needle === " ") return false;
      var page = collect();
      var at = -1;
      for (var i = 0; i < k; i++) {
        at = page.text.indexOf(needle, at + 1);
        if (at < 0) return false;
      }
      selectSpan(page, at, needle.length);
      return true;
    },
    // Starts a find-in-page from the top.
    resetFind: function () { findFrom = 0; return true; },
    // The next occurrence from the last one, starting again from the top once; false when the
    // page has none.
    findNext: function (word, whole) {
      var needle = fold(word);
      if (!needle || needle === " ") return false;
      var page = collect();
      var at = find(page, needle, findFrom, whole);
      if (at < 0) at = find(page, needle, 0, whole);
      if (at < 0) { findFrom = 0; return false; }
      selectSpan(page, at, needle.length);
      findFrom = at + 1;
      return true;
    },
    selectionText: function () { return String(window.getSelection()).trim(); },
    // Wraps every selected piece of text in an element named name with the colour; the number
    // of pieces and the body as it is then (read in the same step, so it is this page's).
    markSelection: function (name, colour) {
      var sel = window.getSelection();
      if (!sel.rangeCount) return { pieces: 0, body: "" };
      var range = sel.getRangeAt(0);
      var root = range.commonAncestorContainer;
      if (root.nodeType !== 1) root = root.parentNode;
      var texts = [];
      var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      while (walker.nextNode()) if (range.intersectsNode(walker.currentNode)) texts.push(walker.currentNode);
      var pieces = 0;
      texts.forEach(function (t) {
        var s = t === range.startContainer ? range.startOffset : 0;
        var e = t === range.endContainer ? range.endOffset : t.data.length;
        if (e <= s || !t.data.slice(s, e).trim()) return;
        for (var p = t.parentNode; p; p = p.parentNode) if (p.nodeType === 1 && RAW[p.tagName]) return;
        var piece = s > 0 ? t.splitText(s) : t;
        if (e - s < piece.data.length) piece.splitText(e - s);
        var span = document.createElement("span");
        span.setAttribute("name", name);
        span.style.color = colour;
        piece.parentNode.insertBefore(span, piece);
        span.appendChild(piece);
        pieces++;
      });
      sel.removeAllRanges();
      return { pieces: pieces, body: bodyHtml() };
    },
    // Scrolls to the first element of a mark; false when the page has none.
    showMark: function (name) {
      var e = marks(name)[0];
      if (!e) return false;
      e.scrollIntoView({ block: "center" });
      return true;
    },
    underline: function (name, on) {
      marks(name).forEach(function (e) { e.style.textDecoration = on ? "underline" : ""; });
      return true;
    },
    // DeleteBookmarkInHtml: the elements stay with their text, without name and colour. The
    // body as it is then.
    unmark: function (name) {
      marks(name).forEach(function (e) { e.removeAttribute("name"); e.removeAttribute("style"); });
      return bodyHtml();
    },
    clearSelection: function () { window.getSelection().removeAllRanges(); return true; }
  };
})();
