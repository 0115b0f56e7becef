// The conformance driver's hands in the page (tests/conformance/web_test.cpp
// calls Drive.*): it finds what a player would touch by the page's own
// elements and dispatches on them the DOM events the browser would send,
// so that page.js finds the window and the control, queues the input and
// the frame takes it through its one asynchronous call, as for a player.
// What only the browser itself can give (a picture of the page, what a
// screen reader reads, keys the browser trusts) comes from the runner
// (run.mjs) through the functions it exposes. Built into the test program
// after page.js.
'use strict';

var Drive = (() => {
  // The browser lets the page open a tab at any time here (the gesture
  // rules are the site's tests'); window.open records the address and
  // gives a tab, or nothing as a browser that refuses does.
  Object.defineProperty(navigator, 'userActivation', { value: { isActive: true, hasBeenActive: true } });
  const opened = [];
  let opens = true;
  window.open = (address) => {
    opened.push(address);
    return opens ? {} : null;
  };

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

  // The pointer moving to `p`, as the browser tells it: the element it left
  // gets mouseout and the one it came to mouseover (both bubbling, each
  // naming the other), the elements it leaves mouseleave, those it comes
  // into mouseenter.
  let under = [];
  function move(p) {
    const target = document.elementFromPoint(p.x, p.y) || document.documentElement;
    const chain = [];
    for (let e = target; e; e = e.parentElement) chain.push(e);
    const init = { clientX: p.x, clientY: p.y, view: window, composed: true };
    const from = under[0] || null;
    if (from !== target) {
      const crossing = (relatedTarget) => Object.assign({ bubbles: true, relatedTarget }, init);
      if (from) from.dispatchEvent(new MouseEvent('mouseout', crossing(target)));
      target.dispatchEvent(new MouseEvent('mouseover', crossing(from)));
    }
    for (const e of under) if (!chain.includes(e)) e.dispatchEvent(new MouseEvent('mouseleave', init));
    for (const e of [...chain].reverse()) if (!under.includes(e)) e.dispatchEvent(new MouseEvent('mouseenter', init));
    under = chain;
    target.dispatchEvent(new MouseEvent('mousemove', Object.assign({ bubbles: true, cancelable: true }, init)));
  }

  // The mouse's left button. The event goes to the element on top at the
  // point (the browser's hit test: a modal dialog's backdrop over the
  // windows it blocks, nothing of an inert window). As in the browser, a
  // pointerdown whose default is prevented is followed by no mousedown and
  // mouseup, and a release sends a click to what the press and the release
  // have in common. `clicks` is the count the browser gives a press (2 for
  // a double click's second).
  let press = null;
  function button(p, down, held, clicks) {
    move(p);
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
    keyAt(code, k, type, repeat, held);
  }
  // A key by its place (`code`) giving `k`, as a layout gives it.
  function keyAt(code, k, type, repeat, held) {
    const escape = k === 'Escape';
    const target = document.activeElement || document.body;
    const event = new KeyboardEvent(type, Object.assign({ key: k, code, repeat, bubbles: true, cancelable: true,
                                                          composed: true, view: window }, modifiers(held)));
    const allowed = target.dispatchEvent(event);
    if (allowed && type === 'keydown' && !escape && k.length === 1 && !(held & 13) &&
        target instanceof HTMLTextAreaElement) {
      document.execCommand('insertText', false, k);
    }
  }

  // The program's end by exit (a fatal error's), for the runner: its status.
  window.addEventListener('unhandledrejection', (e) => {
    if (e.reason && e.reason.name === 'ExitStatus') document.documentElement.dataset.exit = e.reason.status;
  });

  // Tells the program (conformance_window_gone) as the page takes a
  // window's element away: the native window's destruction.
  function watchDestruction() {
    const destroy = Page.destroyWindow;
    Page.destroyWindow = (id) => {
      destroy(id);
      Module['_conformance_window_gone'](id);
    };
  }

  const control = (name, c) => byName(name).querySelector(`.client [data-name="${CSS.escape(c)}"]`);
  const rgbOf = (css) => {
    const probe = document.createElement('div');
    probe.style.color = css;
    document.body.appendChild(probe);
    const m = getComputedStyle(probe).color.match(/\d+/g).map(Number);
    probe.remove();
    return m;
  };
  const openBox = () => [...document.querySelectorAll('dialog.box')].filter((d) => d.open).pop();

  return {
    press: (name, x, y, down, held, clicks) => button(clientPoint(name, x, y), down, held, clicks),
    hover: (name, x, y) => move(clientPoint(name, x, y)),
    key,
    keyAt,
    // The rectangle of a control's drawn box in the viewport's CSS pixels.
    faceRect(name, c) {
      const r = control(name, c).querySelector('.face').getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    },
    faceColour: () => rgbOf('var(--face)'),
    // The pointer's shape at the point: the cursor the page gives the
    // element there ("auto" over a text box is the text cursor).
    cursorAt(name, x, y) {
      const p = clientPoint(name, x, y);
      const e = document.elementFromPoint(p.x, p.y);
      const cursor = e ? getComputedStyle(e).cursor : 'default';
      if (cursor === 'pointer') return 1;
      if (cursor === 'text' || (cursor === 'auto' && e instanceof HTMLTextAreaElement)) return 2;
      return 0;
    },
    guiFontPixels: () => parseFloat(getComputedStyle(document.documentElement).getPropertyValue('--gui-font')),
    caret: (name, c) => control(name, c).querySelector('textarea').selectionStart,
    topLine(name, c) {
      const t = control(name, c).querySelector('textarea');
      const style = getComputedStyle(t);
      const line = parseFloat(style.lineHeight) || parseFloat(style.fontSize) * 1.2;
      return Math.round(t.scrollTop / line);
    },
    caretToEnd(name, c) {
      const t = control(name, c).querySelector('textarea');
      t.setSelectionRange(t.value.length, t.value.length);
      t.scrollTop = t.scrollHeight;
    },
    // A screen reader's activation: the click it asks the element for.
    activate: (name, c) => control(name, c).click(),
    opensSucceed: (on) => { opens = on; },
    // A scenario's start: nothing opened yet, and tabs opening.
    freshOpener() {
      opened.length = 0;
      opens = true;
    },
    opened: () => opened.join('\n'),
    // The box that is up: its title, text, error icon, buttons, and whether
    // it lies above everything while blocking nothing.
    // (Fields apart by \x1f.)
    boxUp() {
      const d = openBox();
      if (!d) return '';
      const r = d.getBoundingClientRect();
      const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
      return [d.querySelector('.title').textContent, d.querySelector('.text').textContent,
              d.querySelector('.icon.error') ? 1 : 0, d.querySelectorAll('.buttons button').length,
              !d.matches(':modal') && !!top && d.contains(top) ? 1 : 0].join('\x1f');
    },
    // The control's picture, as the browser drew it: {width, height, RGBA}.
    async picture(name, c) {
      const r = control(name, c).querySelector('.face').getBoundingClientRect();
      const png = await conformanceShot(Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height));
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = canvas.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return { width: bitmap.width, height: bitmap.height, data: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
    },
    // What a screen reader reads of the window's client area: one read a
    // line, its fields apart by \x1f (role, name, checked, visited).
    async reader(name) {
      return JSON.parse(await conformanceReader(name))
        .map((r) => [r.role, r.name, r.checked ? 1 : 0, r.visited ? 1 : 0].join('\x1f')).join('\n');
    },
    // The box's caption shows its whole title, clear of its close button.
    boxTitleWhole() {
      const d = openBox();
      if (!d) return false;
      const title = d.querySelector('.title');
      return title.scrollWidth <= title.clientWidth &&
             title.getBoundingClientRect().right <= d.querySelector('.close > span').getBoundingClientRect().left;
    },
    // Answers the box on top as `answer` says: a click on its OK button or
    // on its close button, or Enter or Esc, which the runner strikes.
    async answer(answer) {
      const d = openBox();
      if (!d) return false;
      if (answer === 'close') click(middle(d.querySelector('.close')));
      else if (answer === 'ok') click(middle(d.querySelector('.ok')));
      else await conformanceKeys(answer);
      return true;
    },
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
