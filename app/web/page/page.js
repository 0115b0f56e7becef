// The page's side of the browser frame (built into dorvessa.js before
// emscripten's loader): it makes and updates the DOM elements the C++ frame
// asks for (app/web/*.cpp call Page.*), and queues the player's input for
// the frame's one loop (Page.next). It decides nothing of the game's: which
// control a press is for, what a key does, what a window looks like and
// reads as all come from the frame. Its own are the browser's matters: the
// page's layout on the screen, scaling to a phone, tap targets, menus as
// the platform's, and when the browser lets a tab be opened.
'use strict';

var Page = (() => {
  const ASSETS = (typeof self !== 'undefined' && self.DORVESSA_ASSETS) || { pictures: {} };
  // A press on a control counts as a tap on a target at least this large,
  // in CSS pixels, however small the control is drawn.
  const TAP_TARGET = 24;
  const kinds = { pointer: 1, hover: 2, menu: 3, key: 4, close: 5, blocked: 6, box: 7, posted: 8, opened: 9 };

  const queue = [];
  let waiting = null;
  const windows = new Map();   // id -> window record
  const boxes = new Map();     // id -> dialog
  let pendingOpens = [];
  let openMenu = null;         // the menu bar's open popup: {win, top, popup}
  let pageId = 0;              // the window that is the page
  let activeId = 0;            // the window the frame activated last
  let scale = 1;

  const root = () => document.getElementById('page');
  const el = (tag, cls, parent) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
  };

  function push(kind, win, ...rest) {
    const e = [kind, win | 0];
    for (let i = 0; i < 8; ++i) e.push(rest[i] | 0);
    if (waiting) {
      const w = waiting;
      waiting = null;
      w(e);
    } else {
      queue.push(e);
    }
  }

  function keysOf(e) {
    return (e.ctrlKey ? 1 : 0) | (e.shiftKey ? 2 : 0) | (e.altKey ? 4 : 0);
  }

  // ---- Layout: the page's windows on the screen ----

  // A phone fills its width with the page's window (or its height where the
  // width would not fit); a desktop browser shows it at its own size,
  // smaller only where it would not fit.
  function fitScale(width, height) {
    // The window's size, which asks for no layout (the page never scrolls).
    const vw = window.innerWidth;
    const vh = window.innerHeight;
    const fit = Math.min(vw / width, vh / height);
    const coarse = window.matchMedia('(pointer: coarse)').matches;
    return coarse ? fit : Math.min(1, fit);
  }

  function layout() {
    for (const w of windows.values()) {
      const s = fitScale(w.outerWidth, w.outerHeight);
      w.scale = s;
      if (w.isPage) {
        scale = s;
        w.fit.style.width = w.outerWidth * s + 'px';
        w.fit.style.height = w.outerHeight * s + 'px';
      } else {
        w.el.style.width = w.outerWidth * s + 'px';
        w.el.style.height = w.outerHeight * s + 'px';
      }
      w.frame.style.transform = s === 1 ? '' : `scale(${s})`;
      // The least tap target in the window's own pixels, for the page's own
      // parts (menus, close buttons).
      w.frame.style.setProperty('--tap', Math.ceil(TAP_TARGET / s) + 'px');
      for (const c of w.controls.values()) padTarget(w, c);
    }
  }

  // A control that takes presses gets a tap target of TAP_TARGET CSS
  // pixels at least: its element grows by invisible padding round the drawn
  // control, which stays where it is.
  function padTarget(w, c) {
    const need = TAP_TARGET / (w.scale || 1);
    const px = c.pressable ? Math.max(0, Math.ceil((need - c.width) / 2)) : 0;
    const py = c.pressable ? Math.max(0, Math.ceil((need - c.height) / 2)) : 0;
    const s = c.el.style;
    s.left = c.left - px + 'px';
    s.top = c.top - py + 'px';
    s.width = c.width + 2 * px + 'px';
    s.height = c.height + 2 * py + 'px';
    c.face.style.left = px + 'px';
    c.face.style.top = py + 'px';
    c.face.style.width = c.width + 'px';
    c.face.style.height = c.height + 'px';
  }

  // ---- Windows ----

  // A window `placed` starts with its top left corner at (left, top) of the
  // viewport; the others are kept centred on it.
  function makeWindow(id, name, title, outerWidth, outerHeight, border, caption, menuBar, clientWidth,
                      clientHeight, isPage, modal, menu, placed, left, top) {
    const w = { id, name, title, isPage, modal, controls: new Map(), described: new Map(), scale: 1 };
    if (isPage) {
      // The page is the window: the browser's tab is its frame and caption.
      pageId = id;
      w.outerWidth = clientWidth;
      w.outerHeight = menuBar + clientHeight;
      w.el = el('div', 'window page');
      w.el.hidden = true;
      w.fit = el('div', 'fit', w.el);
      w.frame = el('div', 'frame', w.fit);
      root().appendChild(w.el);
    } else {
      w.outerWidth = outerWidth;
      w.outerHeight = outerHeight;
      w.el = el('dialog', 'window');
      w.frame = el('div', 'frame', w.el);
      w.frame.style.width = outerWidth + 'px';
      w.frame.style.height = outerHeight + 'px';
      w.frame.style.borderWidth = border + 'px';
      const bar = el('div', 'caption', w.frame);
      bar.style.height = caption + 'px';
      const t = el('span', 'title', bar);
      t.id = `title-${id}`;
      t.textContent = title;
      w.el.setAttribute('aria-labelledby', t.id);
      const close = el('button', 'close', bar);
      close.type = 'button';
      close.setAttribute('aria-label', '关闭');
      el('span', '', close).textContent = '×';
      close.addEventListener('click', () => push(kinds.close, id));
      // The frame decides what Esc does (a key it claims); the dialog never
      // closes itself.
      w.el.addEventListener('cancel', (e) => e.preventDefault());
      document.body.appendChild(w.el);
    }
    w.el.dataset.window = name;
    if (placed) {
      w.el.classList.add('placed');
      w.el.style.left = left + 'px';
      w.el.style.top = top + 'px';
    }
    if (menuBar > 0) makeMenuBar(w, menu, menuBar);
    w.client = el('div', 'client', w.frame);
    w.client.style.width = clientWidth + 'px';
    w.client.style.height = clientHeight + 'px';
    w.clientWidth = clientWidth;
    w.clientHeight = clientHeight;
    listenForPresses(w);
    windows.set(id, w);
  }

  function showWindow(id) {
    const w = windows.get(id);
    if (!w) return;
    if (w.isPage) {
      document.title = w.title;
      w.el.hidden = false;
      document.documentElement.dataset.state = 'running';
    } else if (!w.el.open) {
      if (w.modal) w.el.showModal();
      else w.el.show();
      // The first text box takes the focus, its caret at the start.
      const text = w.client.querySelector('textarea:not([hidden])');
      if (text) {
        text.focus({ preventScroll: true });
        text.setSelectionRange(0, 0);
        text.scrollTop = 0;
      }
    }
    layout();
  }

  // The keyboard to the window: into a dialog; to the page, out of the
  // dialogs (the page takes the keys with the focus in none of them).
  function activateWindow(id) {
    const w = windows.get(id);
    if (!w) return;
    activeId = id;
    const focused = document.activeElement;
    if (w.el.contains(focused)) return;
    if (!w.isPage) w.el.focus();
    else if (focused && focused !== document.body) focused.blur();
  }

  function enableWindow(id, enabled) {
    const w = windows.get(id);
    if (w) w.el.inert = !enabled;
  }

  function hideWindow(id) {
    const w = windows.get(id);
    if (!w) return;
    closeMenu();
    if (w.isPage) w.el.hidden = true;
    else if (w.el.open) w.el.close();
  }

  function destroyWindow(id) {
    const w = windows.get(id);
    if (!w) return;
    if (openMenu && openMenu.win === w) closeMenu();
    w.el.remove();
    windows.delete(id);
  }

  // A press outside the innermost modal dialog (a window or a box) lands on
  // its backdrop: a press on the window beneath, which is blocked.
  document.addEventListener('pointerdown', (e) => {
    const modals = document.querySelectorAll('dialog:modal');
    const top = modals[modals.length - 1];
    if (!top) return;
    const r = top.getBoundingClientRect();
    if (e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom) return;
    // The press is the frame's alone: the browser moves no focus for it.
    e.preventDefault();
    const beneath = windowAt(e.clientX, e.clientY, top);
    if (beneath) push(kinds.blocked, beneath.id);
  }, true);

  function windowAt(x, y, except) {
    let found = null;
    for (const w of windows.values()) {
      if (w.el === except || (w.isPage ? w.el.hidden : !w.el.open)) continue;
      const r = w.frame.getBoundingClientRect();
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) found = w;
    }
    return found;
  }

  // ---- The menu bar ----

  function makeMenuBar(w, menu, height) {
    const bar = el('div', 'menubar', w.frame);
    bar.setAttribute('role', 'menubar');
    bar.style.height = height + 'px';
    for (const top of menu) {
      const button = el('button', 'menutop', bar);
      button.type = 'button';
      button.setAttribute('role', 'menuitem');
      el('span', '', button).textContent = top.c;
      if (!top.i) {
        button.addEventListener('click', () => push(kinds.menu, w.id, top.n));
        continue;
      }
      button.setAttribute('aria-haspopup', 'menu');
      button.setAttribute('aria-expanded', 'false');
      const popup = el('div', 'menu', bar);
      popup.setAttribute('role', 'menu');
      popup.setAttribute('aria-label', top.c);
      popup.hidden = true;
      for (const item of top.i) addMenuItem(w, popup, item);
      button.addEventListener('click', () => {
        if (openMenu && openMenu.top === button) closeMenu();
        else showMenu(w, button, popup, false);
      });
      button.addEventListener('keydown', (e) => {
        if (e.key === 'ArrowDown' || e.key === 'Enter') {
          e.preventDefault();
          showMenu(w, button, popup, true);
        }
      });
      // With one menu open, the pointer over another top item opens that one.
      button.addEventListener('pointerenter', (e) => {
        if (e.pointerType === 'mouse' && openMenu && openMenu.top !== button) showMenu(w, button, popup, false);
      });
    }
  }

  function addMenuItem(w, popup, item) {
    if (item.s) {
      el('div', 'separator', popup).setAttribute('role', 'separator');
      return;
    }
    const b = el('button', 'menuitem', popup);
    b.type = 'button';
    b.setAttribute('role', 'menuitem');
    b.tabIndex = -1;
    b.textContent = item.c;
    b.addEventListener('click', () => {
      closeMenu();
      push(kinds.menu, w.id, item.n);
    });
  }

  function showMenu(w, top, popup, focusFirst) {
    closeMenu();
    openMenu = { win: w, top, popup };
    popup.hidden = false;
    popup.style.left = top.offsetLeft + 'px';
    top.setAttribute('aria-expanded', 'true');
    top.classList.add('open');
    const first = popup.querySelector('.menuitem');
    if (focusFirst && first) first.focus();
  }

  function closeMenu() {
    if (!openMenu) return;
    openMenu.popup.hidden = true;
    openMenu.top.setAttribute('aria-expanded', 'false');
    openMenu.top.classList.remove('open');
    openMenu = null;
  }

  // Keys while a menu is open are the menu's.
  function menuKey(e) {
    const items = [...openMenu.popup.querySelectorAll('.menuitem')];
    const at = items.indexOf(document.activeElement);
    if (e.key === 'Escape') {
      const top = openMenu.top;
      closeMenu();
      top.focus();
    } else if (e.key === 'ArrowDown') {
      items[(at + 1) % items.length].focus();
    } else if (e.key === 'ArrowUp') {
      items[(at - 1 + items.length) % items.length].focus();
    } else if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
      const tops = [...openMenu.win.frame.querySelectorAll('.menutop')];
      const next = tops[(tops.indexOf(openMenu.top) + (e.key === 'ArrowRight' ? 1 : tops.length - 1)) % tops.length];
      next.click();
      const first = openMenu && openMenu.popup.querySelector('.menuitem');
      if (first) first.focus();
    } else if (e.key === 'Enter' || e.key === ' ') {
      if (at >= 0) items[at].click();
    } else if (e.key !== 'Tab') {
      return;
    }
    e.preventDefault();
  }

  document.addEventListener('pointerdown', (e) => {
    if (openMenu && !openMenu.popup.contains(e.target) && e.target !== openMenu.top) closeMenu();
  }, true);

  // ---- Controls ----

  function makeControl(win, index, name, kind, left, top, width, height, visible, pressable) {
    const w = windows.get(win);
    if (!w) return;
    const c = { index, kind, left, top, width, height, pressable };
    c.el = el('div', `ctl ${kind}`);
    c.el.dataset.name = name;
    c.el.dataset.index = index;
    c.el.hidden = !visible;
    // The definition's order is the stacking order, the first on top; the
    // elements' order is the reading order.
    c.el.style.zIndex = 1000 - index;
    if (kind === 'edit') {
      c.face = el('textarea', 'face', c.el);
      c.face.spellcheck = false;
    } else {
      c.face = el('div', 'face', c.el);
      if (kind === 'label' || kind === 'link') c.text = el('span', 'text', c.face);
    }
    if (kind === 'link') {
      c.el.addEventListener('mouseenter', () => push(kinds.hover, win, index, 1));
      c.el.addEventListener('mouseleave', () => push(kinds.hover, win, index, 0));
    }
    w.controls.set(index, c);
    w.client.appendChild(c.el);
    padTarget(w, c);
    const described = w.described.get(index);
    if (described) describe(win, index, ...described);
  }

  function control(win, index) {
    const w = windows.get(win);
    return w && w.controls.get(index);
  }

  function setVisible(win, index, visible) {
    const c = control(win, index);
    if (c) c.el.hidden = !visible;
  }

  function setSize(win, index, width, height) {
    const c = control(win, index);
    if (!c) return;
    c.width = width;
    c.height = height;
    padTarget(windows.get(win), c);
  }

  function setText(win, index, text) {
    const c = control(win, index);
    if (!c) return;
    if (c.kind === 'edit') c.face.value = text;
    else c.text.textContent = text;
  }

  function editText(win, index) {
    const c = control(win, index);
    return c && c.kind === 'edit' ? c.face.value : '';
  }

  // "property: value;" pairs on the control's drawn box.
  function style(win, index, css) {
    const c = control(win, index);
    if (!c) return;
    for (const decl of css.split(';')) {
      const colon = decl.indexOf(':');
      if (colon > 0) c.face.style.setProperty(decl.slice(0, colon).trim(), decl.slice(colon + 1).trim());
    }
  }

  // A stored picture stretched to width x height: the site's pictures made
  // for that size at 1x, 2x and 3x, in a modern format where there is one.
  function picture(win, index, resource, width, height, smooth) {
    const w = windows.get(win);
    if (!w) return;
    const box = index < 0 ? el('div', 'background', w.client) : control(win, index).face;
    if (index < 0) w.client.prepend(box);
    const p = el('picture', '', box);
    const made = ASSETS.pictures[resource];
    const img = document.createElement('img');
    if (made && made.width === width && made.height === height) {
      for (const type of Object.keys(made.sources)) {
        const files = made.sources[type];
        const srcset = files.map((f, i) => `${f} ${i + 1}x`).join(', ');
        if (type === 'image/jpeg') {
          img.srcset = srcset;
          img.src = files[0];
        } else {
          const source = el('source', '', p);
          source.type = type;
          source.srcset = srcset;
        }
      }
    }
    img.alt = '';
    img.width = width;
    img.height = height;
    img.draggable = false;
    if (index < 0) img.fetchPriority = 'high';
    img.style.imageRendering = smooth ? 'auto' : 'pixelated';
    p.appendChild(img);
  }

  // ---- What assistive technology reads ----

  function describe(win, index, role, name, checked) {
    const w = windows.get(win);
    if (!w) return;
    w.described.set(index, [role, name, checked]);
    const c = w.controls.get(index);
    if (!c) return;
    const e = c.el;
    e.removeAttribute('aria-hidden');
    e.removeAttribute('aria-label');
    e.removeAttribute('aria-checked');
    e.removeAttribute('role');
    if (role === 'none') {
      e.setAttribute('aria-hidden', 'true');
      return;
    }
    if (c.kind === 'picture') {
      // A picture without a name is shown, not read.
      const img = c.face.querySelector('img');
      if (img) img.alt = name;
      return;
    }
    if (c.kind === 'edit') {
      if (name) c.face.setAttribute('aria-label', name);
      return;
    }
    if (role) {
      e.setAttribute('role', role);
      if (name) e.setAttribute('aria-label', name);
    }
    if (checked >= 0) e.setAttribute('aria-checked', checked ? 'true' : 'false');
  }

  // Announced once the handler has written every caption it writes.
  let news = [];
  function announce(text) {
    if (!news.length) {
      queueMicrotask(() => {
        const region = document.getElementById('news');
        if (region) region.textContent = news.join(' ');
        news = [];
      });
    }
    news.push(text);
  }

  function readingOrder(win, order) {
    const w = windows.get(win);
    if (!w) return;
    w.order = order;
    for (const index of order) {
      const c = w.controls.get(index);
      if (c) w.client.appendChild(c.el);
    }
  }

  // ---- Input ----

  // The point (x, y) of the client area under a pointer, in the window's
  // own pixels, and the control whose element is there; null outside the
  // client area.
  function pointIn(w, clientX, clientY, target) {
    const r = w.client.getBoundingClientRect();
    const s = r.width / w.clientWidth;
    const x = Math.floor((clientX - r.left) / s);
    const y = Math.floor((clientY - r.top) / s);
    if (x < 0 || y < 0 || x >= w.clientWidth || y >= w.clientHeight) return null;
    const ctl = target && target.closest ? target.closest('.ctl') : null;
    const index = ctl && w.client.contains(ctl) ? Number(ctl.dataset.index) : -1;
    return { x, y, index };
  }

  function pointer(w, e, down, clicks, touch) {
    const p = pointIn(w, e.clientX, e.clientY, e.target);
    if (!p) return;
    push(kinds.pointer, w.id, p.index, down ? 1 : 0, p.x, p.y, keysOf(e), clicks, touch ? 1 : 0,
         Math.round(e.timeStamp));
  }

  // The window whose client area is under a pointer that is let go (a
  // release goes to the control under the pointer, wherever the press was;
  // over an open menu, a caption or a box it goes to none).
  function windowUnder(e) {
    const hit = document.elementFromPoint(e.clientX, e.clientY);
    if (!hit) return null;
    for (const w of windows.values()) if (w.client.contains(hit)) return w;
    return null;
  }

  function listenForPresses(w) {
    const editing = (e) => e.target instanceof HTMLTextAreaElement;
    // A mouse's presses, counted by the browser (a second press of a double
    // click has an even count).
    w.client.addEventListener('mousedown', (e) => {
      if (e.button !== 0) return;
      if (!editing(e)) e.preventDefault();
      pointer(w, e, true, e.detail, false);
    });
    // A click with no press before it (a screen reader's or a switch's
    // activation, detail 0) is a press and a release at the control's
    // middle; the frame decides what they do there.
    w.client.addEventListener('click', (e) => {
      if (e.detail !== 0) return;
      const ctl = e.target.closest && e.target.closest('.ctl');
      const c = ctl && w.controls.get(Number(ctl.dataset.index));
      if (!c || c.kind === 'edit') return;
      const x = c.left + (c.width >> 1), y = c.top + (c.height >> 1);
      for (const down of [1, 0]) push(kinds.pointer, w.id, c.index, down, x, y, 0, 1, 0, Math.round(e.timeStamp));
    });
    // A finger or a pen: its press, with no mouse events after it.
    w.client.addEventListener('pointerdown', (e) => {
      if (e.pointerType === 'mouse' || e.button !== 0) return;
      if (!editing(e)) e.preventDefault();
      if (e.target.hasPointerCapture && e.target.hasPointerCapture(e.pointerId)) {
        e.target.releasePointerCapture(e.pointerId);
      }
      pointer(w, e, true, 0, true);
    });
  }

  function released(e, touch) {
    flushOpens();
    const w = windowUnder(e);
    if (w) pointer(w, e, false, 0, touch);
  }
  document.addEventListener('mouseup', (e) => {
    if (e.button === 0) released(e, false);
  });
  document.addEventListener('pointerup', (e) => {
    if (e.pointerType !== 'mouse' && e.button === 0) released(e, true);
  });
  document.addEventListener('pointercancel', flushOpens);

  // The window the keyboard's keys go to: the one with the focus, else the
  // one activated last, else the innermost open one, if it takes input;
  // none while a box is up (the box takes them).
  function keyWindow() {
    if ([...boxes.values()].some((b) => b.open)) return null;
    const open = (w) => (w.isPage ? !w.el.hidden : w.el.open);
    for (const w of windows.values()) {
      if (open(w) && w.el.contains(document.activeElement)) return w.el.inert ? null : w;
    }
    const last = windows.get(activeId);
    if (last && open(last) && !last.el.inert) return last;
    let found = null;
    for (const w of windows.values()) if (open(w) && !w.el.inert) found = w;
    return found;
  }

  function key(e, down) {
    if (down) flushOpens();
    if (openMenu) {
      if (down) menuKey(e);
      return;
    }
    const w = keyWindow();
    if (!w || !Module.calledRun) return;
    const escape = e.key === 'Escape';
    const character = e.key.length === 1 && /[0-9a-zA-Z ]/.test(e.key) ? e.key.toUpperCase().charCodeAt(0) : 0;
    const keys = keysOf(e);
    const editing = document.activeElement instanceof HTMLTextAreaElement && w.el.contains(document.activeElement);
    if (!Module._web_key_claimed(w.id, escape ? 1 : 0, character, down ? 1 : 0, keys, editing ? 1 : 0)) return;
    e.preventDefault();
    push(kinds.key, w.id, escape ? 1 : 0, character, down ? 1 : 0, e.repeat ? 1 : 0, keys, editing ? 1 : 0);
  }
  document.addEventListener('keydown', (e) => key(e, true), true);
  document.addEventListener('keyup', (e) => key(e, false), true);

  // ---- Boxes ----

  function showBox(id, kind, title, text, error) {
    const d = el('dialog', `box ${kind}`);
    d.setAttribute('role', 'alertdialog');
    const bar = el('div', 'caption', d);
    const t = el('span', 'title', bar);
    t.id = `box-title-${id}`;
    t.textContent = title;
    d.setAttribute('aria-labelledby', t.id);
    const close = el('button', 'close', bar);
    close.type = 'button';
    close.setAttribute('aria-label', '关闭');
    el('span', '', close).textContent = '×';
    const body = el('div', 'body', d);
    if (error) el('span', 'icon error', body).setAttribute('aria-hidden', 'true');
    const p = el('p', 'text', body);
    p.id = `box-text-${id}`;
    p.textContent = text;
    d.setAttribute('aria-describedby', p.id);
    const buttons = el('div', 'buttons', d);
    const ok = el('button', 'ok', buttons);
    ok.type = 'button';
    ok.textContent = '确定';
    const answer = () => {
      if (d.dataset.answered) return;
      d.dataset.answered = '1';
      push(kinds.box, id, 1);
    };
    ok.addEventListener('click', answer);
    close.addEventListener('click', answer);
    d.addEventListener('cancel', (e) => {
      e.preventDefault();
      answer();
    });
    boxes.set(id, d);
    document.body.appendChild(d);
    closeMenu();
    if (kind === 'top') d.show();
    else d.showModal();
    ok.focus();
  }

  function closeBox(id) {
    const d = boxes.get(id);
    if (!d) return;
    boxes.delete(id);
    if (d.open) d.close();
    d.remove();
  }

  function bringBackBox() {
    const open = [...boxes.values()].filter((d) => d.open);
    const d = open[open.length - 1];
    if (d) d.querySelector('.ok').focus();
  }

  // ---- Opening an address ----

  // Opens in a new tab, which the browser allows only within the player's
  // gesture: at once if it still lasts, else at its next step. The outcome
  // is whether a tab was really opened.
  function open(request, address) {
    const attempt = () => {
      let tab = null;
      try {
        tab = window.open(address, '_blank');
      } catch (err) {
        tab = null;
      }
      if (tab) {
        try {
          tab.opener = null;
        } catch (err) {
          // another origin's window: nothing to cut
        }
      }
      push(kinds.opened, request, tab ? 1 : 0);
    };
    if (navigator.userActivation && !navigator.userActivation.isActive) pendingOpens.push(attempt);
    else attempt();
  }

  // The gesture's step that lets a tab open has come (or the gesture
  // ended): what waited is tried now, and fails without it.
  function flushOpens() {
    const waiting = pendingOpens;
    pendingOpens = [];
    for (const attempt of waiting) attempt();
  }

  // ---- The program's end ----

  function ended() {
    closeMenu();
    for (const id of [...windows.keys()]) destroyWindow(id);
    for (const id of [...boxes.keys()]) closeBox(id);
    document.documentElement.dataset.state = 'ended';
    const region = document.getElementById('news');
    if (region) region.textContent = '';
    const page = root();
    page.replaceChildren();
    const again = el('button', 'again', page);
    again.type = 'button';
    again.textContent = '重新开始';
    again.addEventListener('click', () => location.reload());
    again.focus();
  }

  function setGuiFont(font) {
    document.documentElement.style.setProperty('--gui-font', font);
  }

  window.addEventListener('resize', layout);
  // emscripten's exit after a fatal error (its exit status -1) rises as an
  // exception from the frame's loop: it is the program's end, not a fault.
  window.addEventListener('unhandledrejection', (e) => {
    if (e.reason && e.reason.name === 'ExitStatus') {
      e.preventDefault();
      ended();
    }
  });

  // Resolved the next time the frame waits with nothing queued: it has
  // handled everything the player did (for a driver of the page).
  const idleWaiters = [];
  function next() {
    if (queue.length) return Promise.resolve(queue.shift());
    for (const resolve of idleWaiters.splice(0)) resolve();
    return new Promise((resolve) => { waiting = resolve; });
  }

  return {
    next,
    idle: () => new Promise((resolve) => idleWaiters.push(resolve)),
    post: () => push(kinds.posted, 0),
    makeWindow, showWindow, activateWindow, enableWindow, hideWindow, destroyWindow,
    makeControl, setVisible, setSize, setText, editText, style, picture,
    describe, announce, readingOrder,
    showBox, closeBox, bringBackBox,
    open, ended, setGuiFont,
    pageId: () => pageId,
    // The id of the window the keys go to now, 0 for none.
    keyWindow: () => (keyWindow() || { id: 0 }).id,
    scale: () => scale,
  };
})();

var Module = typeof Module !== 'undefined' ? Module : {};
Module.locateFile = (path) => (Page && self.DORVESSA_ASSETS && self.DORVESSA_ASSETS.files[path]) || path;
Module.onExit = () => Page.ended();
Module.printErr = (text) => console.error(text);
