// The conformance driver's hands in the page (tests/conformance/web_test.cpp
// calls Drive.*): it finds what a player would touch by the page's own
// elements and dispatches on them the DOM events the browser would send,
// so that page.js finds the window and the control, queues the input and
// the frame takes it through its one asynchronous call, as for a player.
// Built into the test program after page.js.
'use strict';

var Drive = (() => {
  const byName = (name) => document.querySelector(`[data-window="${CSS.escape(name)}"]`);
  const isOpen = (e) => e.tagName === 'DIALOG' ? e.open : !e.hidden;

  // The point of the viewport where a player touches the point (x, y) of
  // the client area of window `name` (in the window's own pixels), or the
  // middle of an element.
  function clientPoint(name, x, y) {
    const client = byName(name).querySelector('.client');
    const r = client.getBoundingClientRect();
    const s = r.width / parseFloat(client.style.width);
    return { x: r.left + (x + 0.5) * s, y: r.top + (y + 0.5) * s };
  }
  function middle(e) {
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }

  const modifiers = (held) =>
    ({ ctrlKey: (held & 1) !== 0, shiftKey: (held & 2) !== 0, altKey: (held & 4) !== 0, metaKey: (held & 8) !== 0 });

  // The mouse's left button. The event goes to the element on top at the
  // point (the browser's hit test: a modal dialog's backdrop over the
  // windows it blocks, nothing of an inert window). As in the browser, a
  // pointerdown whose default is prevented is followed by no mousedown and
  // mouseup, and a release sends a click to what the press and the release
  // have in common. `clicks` is the count the browser gives a press (2 for
  // a double click's second).
  let press = null;
  function button(p, down, held, clicks) {
    const target = document.elementFromPoint(p.x, p.y) || document.documentElement;
    const init = {
      bubbles: true, cancelable: true, composed: true, view: window, clientX: p.x, clientY: p.y,
      screenX: p.x, screenY: p.y, button: 0, buttons: down ? 1 : 0,
    };
    Object.assign(init, modifiers(held));
    // (Spread syntax in object literals is beyond emscripten 3.1.6's
    // JavaScript optimiser.)
    const with_ = (more) => Object.assign({}, init, more);
    const pointer = new PointerEvent(down ? 'pointerdown' : 'pointerup',
                                     with_({ pointerId: 1, pointerType: 'mouse', isPrimary: true }));
    const allowed = target.dispatchEvent(pointer);
    if (down) press = { target, mouse: allowed };
    if (!press || press.mouse) target.dispatchEvent(new MouseEvent(down ? 'mousedown' : 'mouseup', with_({ detail: clicks })));
    if (down) return;
    let common = press ? press.target : null;
    while (common && !common.contains(target)) common = common.parentElement;
    press = null;
    if (common) common.dispatchEvent(new MouseEvent('click', with_({ detail: clicks })));
  }
  const click = (p) => {
    button(p, true, 0, 1);
    button(p, false, 0, 1);
  };

  // The key's value with Shift held or not, as a US keyboard gives it.
  function keyValue(c, shift) {
    if (c === ' ') return ' ';
    if (c >= '0' && c <= '9') return shift ? ')!@#$%^&*('[Number(c)] : c;
    return shift ? c.toUpperCase() : c.toLowerCase();
  }

  // A key as the browser sends it: to the element with the focus. A key
  // whose default action the page leaves types its character into a text
  // box with the focus, as the browser would (untrusted events have no
  // default action, so the browser's own editing does it here).
  function key(escape, character, type, repeat, held) {
    const c = String.fromCharCode(character);
    const k = escape ? 'Escape' : keyValue(c, (held & 2) !== 0);
    const code = escape ? 'Escape' : c === ' ' ? 'Space' : c >= '0' && c <= '9' ? `Digit${c}` : `Key${c}`;
    const target = document.activeElement || document.body;
    const event = new KeyboardEvent(type, Object.assign({ key: k, code, repeat, bubbles: true, cancelable: true,
                                                          composed: true, view: window }, modifiers(held)));
    const allowed = target.dispatchEvent(event);
    if (allowed && type === 'keydown' && !escape && !(held & 13) && target instanceof HTMLTextAreaElement) {
      document.execCommand('insertText', false, k);
    }
  }

  // Tells the program (conformance_window_gone) as the page takes a
  // window's element away: the native window's destruction.
  function watchDestruction() {
    const destroy = Page.destroyWindow;
    Page.destroyWindow = (id) => {
      destroy(id);
      Module['_conformance_window_gone'](id);
    };
  }

  return {
    press: (name, x, y, down, held, clicks) => button(clientPoint(name, x, y), down, held, clicks),
    key,
    // The focus on the control `control` of window `name`, or on none.
    focus(name, control) {
      const w = byName(name);
      if (control) {
        w.querySelector(`.client [data-name="${CSS.escape(control)}"] .face`).focus();
      } else if (w.contains(document.activeElement)) {
        document.activeElement.blur();
      }
    },
    // The item of the menu bar: its menu opened with a click on its top
    // item, then a click on the item.
    chooseMenuItem(name, top, item) {
      const w = byName(name);
      const topItem = [...w.querySelectorAll('.menutop')].find((b) => b.textContent === top);
      if (!topItem) return false;
      click(middle(topItem));
      const entry = [...w.querySelectorAll('.menu:not([hidden]) .menuitem')].find((b) => b.textContent === item);
      if (!entry) return false;
      click(middle(entry));
      return true;
    },
    // A click on the window's close button; false where it has none.
    requestClose(name) {
      const close = byName(name).querySelector('.caption .close');
      if (!close) return false;
      click(middle(close));
      return true;
    },
    // A click on OK of the box on top; false with no box up.
    answerBox() {
      const open = [...document.querySelectorAll('dialog.box')].filter((d) => d.open);
      if (!open.length) return false;
      click(middle(open[open.length - 1].querySelector('.ok')));
      return true;
    },
    shown: (name) => { const w = byName(name); return !!w && isOpen(w); },
    enabled: (name) => { const w = byName(name); return !!w && !w.inert; },
    boxActive() {
      const holder = document.activeElement && document.activeElement.closest('dialog.box');
      return !!holder && holder.open;
    },
    controlShown(name, control) {
      const w = byName(name);
      const c = w && w.querySelector(`.client [data-name="${CSS.escape(control)}"]`);
      return !!c && c.checkVisibility();
    },
    // The button went down and has not come up.
    buttonHeld: () => press !== null,
    watchDestruction,
    // The suite's end, for the runner: its status and counts.
    finished(status, ran, failed) {
      document.documentElement.dataset.suite = JSON.stringify({ status, ran, failed });
    },
  };
})();
