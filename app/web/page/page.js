// The page's side of the browser frame: it makes and updates the DOM
// elements the C++ frame asks for (app/web/*.cpp call Page.*), and queues
// the player's input for the frame's one loop (Page.next). It decides
// nothing of the game's: which control a press is for, what a key does,
// what a window looks like and reads as all come from the frame. Its own
// are the browser's matters: the page's layout on the screen, tap targets,
// menus as the platform's, and when the browser lets a tab be opened.
//
// The site loads it in the page's head, before the program (app/web/
// CMakeLists.txt); a test program has it built into its loader. The site's
// HTML already holds the start window, which the site's build took from
// the program itself (tools/start_window.py): this layer takes that window
// as its own from the page's first paint, so that what the player does on
// it is queued until the program runs, and the program's window then takes
// over the same elements (makeWindow, makeControl, picture), changing
// nothing on the screen.
'use strict';

var Page = (() => {
  // The kinds of entry the page queues for the frame (PageEvent's).
  const kinds = { pointer: 1, hover: 2, menu: 3, key: 4, close: 5, blocked: 6, box: 7, posted: 8, opened: 9,
                  activate: 10 };

  const queue = [];
  let waiting = null;
  const windows = new Map();   // id -> window record
  const boxes = new Map();     // id -> dialog
  let pendingOpens = [];
  let openMenu = null;         // the menu bar's open popup: {win, top, popup}
  let pageId = 0;              // the window that is the page
  let activeId = 0;            // the window the frame activated last

  const root = () => document.getElementById('page');
  const el = (tag, cls, parent) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
  };
  const px = (n) => n + 'px';

  // What the site's build tells the page (tools/web_site.py): the site's
  // hashed file names and the pictures it made, as a JSON data block.
  let assetTable = null;
  function assets() {
    if (!assetTable) {
      const e = typeof document !== 'undefined' && document.getElementById('assets');
      assetTable = e ? JSON.parse(e.textContent) : { files: {}, pictures: {} };
    }
    return assetTable;
  }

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

  // Whether the program runs: until then, the player's input is only
  // queued (and nothing on the page pretends to have happened).
  const programRuns = () => !!Module.calledRun;

  function keysOf(e) {
    return (e.ctrlKey ? 1 : 0) | (e.shiftKey ? 2 : 0) | (e.altKey ? 4 : 0);
  }

  // ---- The captions on the screen's pixels ----
  //
  // Every label's and link's text starts on whole device pixels. Where the
  // browser puts it (a window centred in an odd width, a caption centred in
  // a box an odd number of pixels wider or taller, a phone's scale, a screen
  // of 1.25 or 1.5 device pixels to the CSS pixel), a stroke a device pixel
  // wide would be spread over two at half strength. Before the next frame
  // is drawn, each text is moved by less than a device pixel so that its
  // line box's left and top edges fall on device pixels (--sx, --sy); the
  // baseline lies a whole number of device pixels below the top (the
  // browser rounds a face's ascent to device pixels). Nothing else moves.
  //
  // A regular caption in the Song face (data-song: its size in CSS pixels,
  // from the frame's font) whose size in device pixels is one the face has
  // a bitmap strike for is drawn in that strike's face (data-strike; the
  // site's build traces each strike's pixels, tools/strike_faces.py, and
  // its CSS names the face for each size), as the desktops draw the face's
  // bitmaps at those sizes; at any other size, and in bold, which the
  // desktops make from the outlines, in the outline face. data-placed on
  // the document says this pass has chosen: until then the site's CSS
  // chooses for the start window in its HTML.
  let placing = false;
  function placeTexts() {
    if (placing) return;
    placing = true;
    requestAnimationFrame(() => {
      placing = false;
      const ratio = window.devicePixelRatio;
      const strikes = assets().strikes || [];
      const texts = [...document.querySelectorAll('.ctl > .face > .text')].map((e) => ({ e, face: e.parentNode }));
      // The windows' scales, then what they decide, then where the texts
      // are, then where they go: each read after all the writes it needs.
      const scales = new Map();
      for (const t of texts) {
        const client = t.e.closest('.client');
        if (!scales.has(client)) {
          const width = client.getBoundingClientRect().width;
          scales.set(client, width ? width / parseFloat(client.style.width) : 1);
        }
        t.s = scales.get(client);
      }
      for (const t of texts) {
        const song = Number(t.face.dataset.song);
        const size = song * ratio * t.s;
        const strike = Math.round(size);
        if (song && Math.abs(size - strike) < 1e-3 && strikes.includes(strike)) t.face.dataset.strike = strike;
        else delete t.face.dataset.strike;
        t.e.style.removeProperty('--sx');
        t.e.style.removeProperty('--sy');
      }
      document.documentElement.dataset.placed = '';
      for (const t of texts) t.r = t.e.getBoundingClientRect();
      // To the nearest device pixel; from halfway, left and down, as the
      // desktop's toolkit centres a caption in its box.
      const off = (v, round) => (round(v * ratio) - v * ratio) / ratio;
      const left = (v) => Math.ceil(v - 0.5);
      for (const t of texts) {
        if (!t.r.width && !t.r.height) continue; // not shown
        t.e.style.setProperty('--sx', px(off(t.r.left, left) / t.s));
        t.e.style.setProperty('--sy', px(off(t.r.top, Math.round) / t.s));
      }
    });
  }

  // A screen of another density (the window moved to another monitor, the
  // browser's zoom) or size (another scale) asks for the texts to be placed
  // again; so does a face arriving (the texts' widths and line boxes).
  function watchDensity() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      placeTexts();
      watchDensity();
    }, { once: true });
  }
  watchDensity();
  window.addEventListener('resize', placeTexts);
  if (document.fonts) document.fonts.addEventListener('loadingdone', placeTexts);
  document.addEventListener('DOMContentLoaded', placeTexts);

  // ---- Windows ----
  //
  // A window's record is made from its element, whether makeWindow has
  // just made it or the site's HTML held it: its id, name and client size
  // are in the element; its controls are found by their index.

  function record(e) {
    const frame = e.querySelector('.frame');
    const client = frame.querySelector(':scope > .client');
    client.addEventListener('click', activated);
    return {
      id: Number(e.dataset.id), name: e.dataset.window, title: document.title, isPage: e.classList.contains('page'),
      modal: false, el: e, fit: e.querySelector(':scope > .fit'), frame, client, controls: new Map(),
      described: new Map(), clientWidth: parseFloat(client.style.width),
      clientHeight: parseFloat(client.style.height),
      // Made (or taken) by the program, rather than only held by the HTML.
      program: false,
    };
  }

  // The start window in the site's HTML, as this layer's own until the
  // program takes it over; null where the page holds none (or the program
  // has it already).
  function startWindow() {
    const e = root() && root().querySelector(':scope > .window.page[data-id]');
    if (!e || !e.querySelector('.client')) return null;
    let w = windows.get(Number(e.dataset.id));
    if (!w) {
      w = record(e);
      w.title = document.querySelector('title').textContent;
      windows.set(w.id, w);
      pageId = w.id;
    }
    return w.program ? null : w;
  }

  // Taken at once where the page's layer is loaded before the HTML's body
  // is read (the site's head), and in any case at the first input.
  document.addEventListener('DOMContentLoaded', startWindow);

  // The window an element of the page belongs to.
  function windowOf(target) {
    const e = target && target.closest ? target.closest('.window') : null;
    if (!e) return null;
    const w = windows.get(Number(e.dataset.id));
    return w || (startWindow() && windows.get(Number(e.dataset.id))) || null;
  }

  // A window `placed` starts with its top left corner at (left, top) of the
  // viewport; the others are kept centred on it. The first window is the
  // page: where the HTML holds it already (the same window, made from the
  // same definition when the site was built), its elements are taken as
  // they are.
  function makeWindow(id, name, title, outerWidth, outerHeight, border, caption, menuBar, clientWidth,
                      clientHeight, isPage, modal, menu, placed, left, top) {
    if (isPage) {
      const start = startWindow();
      if (start && start.id === id && start.name === name) {
        start.program = true;
        start.title = title;
        return;
      }
      if (start) {
        start.el.remove();
        windows.delete(start.id);
      }
    }
    let e, frame;
    if (isPage) {
      // The page is the window: the browser's tab is its frame and caption.
      e = el('div', 'window page');
      e.hidden = true;
      frame = el('div', 'frame', el('div', 'fit', e));
      // The size the page lays out: the client area under the menu bar.
      e.style.setProperty('--w', px(clientWidth));
      e.style.setProperty('--h', px(menuBar + clientHeight));
      root().appendChild(e);
    } else {
      e = el('dialog', 'window');
      e.style.setProperty('--w', px(outerWidth));
      e.style.setProperty('--h', px(outerHeight));
      frame = el('div', 'frame', e);
      frame.style.width = px(outerWidth);
      frame.style.height = px(outerHeight);
      frame.style.borderWidth = px(border);
      const bar = el('div', 'caption', frame);
      bar.style.height = px(caption);
      const t = el('span', 'title', bar);
      t.id = `title-${id}`;
      t.textContent = title;
      e.setAttribute('aria-labelledby', t.id);
      const close = el('button', 'close', bar);
      close.type = 'button';
      close.setAttribute('aria-label', '关闭');
      el('span', '', close).textContent = '×';
      close.addEventListener('click', () => push(kinds.close, id));
      // The frame decides what Esc does (a key it claims); the dialog never
      // closes itself.
      e.addEventListener('cancel', (event) => event.preventDefault());
      document.body.appendChild(e);
    }
    e.dataset.window = name;
    e.dataset.id = id;
    if (placed) {
      e.classList.add('placed');
      e.style.left = px(left);
      e.style.top = px(top);
    }
    if (menuBar > 0) makeMenuBar(id, frame, menu, menuBar);
    const client = el('div', 'client', frame);
    client.style.width = px(clientWidth);
    client.style.height = px(clientHeight);
    const w = record(e);
    w.title = title;
    w.modal = modal;
    w.program = true;
    if (isPage) pageId = id;
    windows.set(id, w);
  }

  function showWindow(id) {
    const w = windows.get(id);
    if (!w) return;
    if (w.isPage) {
      document.title = w.title;
      w.el.hidden = false;
      document.documentElement.dataset.state = 'running';
      registerWorker();
      placeTexts();
    } else if (!w.el.open) {
      placeTexts();
      if (w.modal) w.el.showModal();
      else w.el.show();
      // The first text box takes the focus.
      const text = w.client.querySelector('textarea:not([hidden])');
      if (text) text.focus({ preventScroll: true });
    }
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
  //
  // Made from the frame's menu: each item that raises something carries the
  // number the frame gave it (data-item); the page's listeners below find
  // the item and its window from the element pressed.

  function makeMenuBar(id, frame, menu, height) {
    const bar = el('div', 'menubar', frame);
    bar.setAttribute('role', 'menubar');
    bar.style.height = px(height);
    for (const top of menu) {
      const button = el('button', 'menutop', bar);
      button.type = 'button';
      button.setAttribute('role', 'menuitem');
      el('span', '', button).textContent = top.c;
      if (!top.i) {
        button.dataset.item = top.n;
        continue;
      }
      button.setAttribute('aria-haspopup', 'menu');
      button.setAttribute('aria-expanded', 'false');
      const popup = el('div', 'menu', bar);
      popup.setAttribute('role', 'menu');
      popup.setAttribute('aria-label', top.c);
      popup.hidden = true;
      for (const item of top.i) addMenuItem(popup, item);
    }
  }

  function addMenuItem(popup, item) {
    if (item.s) {
      el('div', 'separator', popup).setAttribute('role', 'separator');
      return;
    }
    const b = el('button', 'menuitem', popup);
    b.type = 'button';
    b.setAttribute('role', 'menuitem');
    b.tabIndex = -1;
    b.textContent = item.c;
    b.dataset.item = item.n;
  }

  // The popup of a top item: the menu after it.
  const popupOf = (top) => (top.getAttribute('aria-haspopup') ? top.nextElementSibling : null);

  // A click on a top item opens or closes its menu, or raises the item; on
  // a menu's item, raises it.
  function menuClick(e) {
    const item = e.target.closest && e.target.closest('.menutop, .menuitem');
    const w = item && windowOf(item);
    if (!w) return;
    const popup = item.classList.contains('menutop') ? popupOf(item) : null;
    if (popup) {
      if (openMenu && openMenu.top === item) closeMenu();
      else showMenu(w, item, popup, false);
    } else {
      closeMenu();
      push(kinds.menu, w.id, Number(item.dataset.item));
    }
  }

  function menuTopKey(e) {
    const top = e.target.closest && e.target.closest('.menutop');
    const popup = top && popupOf(top);
    const w = popup && windowOf(top);
    if (w && (e.key === 'ArrowDown' || e.key === 'Enter')) {
      e.preventDefault();
      showMenu(w, top, popup, true);
    }
  }

  // With one menu open, the pointer over another top item opens that one.
  function menuTopOver(e) {
    if (e.pointerType !== 'mouse' || !openMenu) return;
    const top = e.target.closest && e.target.closest('.menutop');
    const popup = top && popupOf(top);
    const w = popup && windowOf(top);
    if (w && openMenu.top !== top) showMenu(w, top, popup, false);
  }

  function showMenu(w, top, popup, focusFirst) {
    closeMenu();
    openMenu = { win: w, top, popup };
    popup.hidden = false;
    popup.style.left = px(top.offsetLeft);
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
  //
  // A control's element carries its index in the window's definition, its
  // name, and its place and size as CSS properties (page.css lays it out
  // and pads its tap target); its record is made from the element.

  const controlKinds = ['label', 'link', 'edit', 'picture'];

  function controlRecord(e) {
    return {
      index: Number(e.dataset.index), kind: controlKinds.find((k) => e.classList.contains(k)), el: e,
      face: e.querySelector(':scope > .face'), text: e.querySelector(':scope > .face > .text'),
    };
  }

  function control(win, index) {
    const w = windows.get(win);
    if (!w) return null;
    let c = w.controls.get(index);
    if (!c) {
      const e = w.client.querySelector(`:scope > .ctl[data-index="${index}"]`);
      if (e) w.controls.set(index, (c = controlRecord(e)));
    }
    return c || null;
  }

  function place(c, left, top, width, height) {
    const s = c.el.style;
    s.setProperty('--x', px(left));
    s.setProperty('--y', px(top));
    s.setProperty('--cw', px(width));
    s.setProperty('--ch', px(height));
  }

  // `room`: for a control a press on which can do anything, where its tap
  // target may grow: how much of the row and the column through its middle
  // within its drawn box is its own, and how far past the left, right, top
  // and bottom edges of the box the target may reach (page.css grows a small
  // one's target into it); null for one that takes no press. One the start
  // window holds already is taken as it is.
  function makeControl(win, index, name, kind, left, top, width, height, visible, room) {
    const w = windows.get(win);
    if (!w) return;
    let c = control(win, index);
    if (!c || c.kind !== kind) {
      if (c) c.el.remove();
      const e = el('div', `ctl ${kind}`);
      const face = el(kind === 'edit' ? 'textarea' : 'div', 'face', e);
      if (kind === 'edit') face.spellcheck = false;
      else if (kind === 'label' || kind === 'link') el('span', 'text', face);
      e.dataset.index = index;
      w.client.appendChild(e);
      w.controls.set(index, (c = controlRecord(e)));
    }
    c.el.dataset.name = name;
    c.el.hidden = !visible;
    // The definition's order is the stacking order, the first on top; the
    // elements' order is the reading order.
    c.el.style.zIndex = 1000 - index;
    c.el.classList.toggle('pressable', !!room);
    place(c, left, top, width, height);
    if (room) {
      ['--run-x', '--run-y', '--room-l', '--room-r', '--room-t', '--room-b']
        .forEach((p, i) => c.el.style.setProperty(p, px(room[i])));
    }
    const described = w.described.get(index);
    if (described) describe(win, index, ...described);
    if (c.text) placeTexts();
  }

  function setVisible(win, index, visible) {
    const c = control(win, index);
    if (!c) return;
    c.el.hidden = !visible;
    if (c.text) placeTexts();
  }

  function setSize(win, index, width, height) {
    const c = control(win, index);
    if (!c) return;
    c.el.style.setProperty('--cw', px(width));
    c.el.style.setProperty('--ch', px(height));
    if (c.text) placeTexts();
  }

  function setText(win, index, text) {
    const c = control(win, index);
    if (!c) return;
    if (c.kind === 'edit') {
      c.face.value = text;
    } else if (c.text.textContent !== text) {
      c.text.textContent = text;
      placeTexts();
    }
  }

  function caretToStart(win, index) {
    const c = control(win, index);
    if (!c || c.kind !== 'edit') return;
    c.face.setSelectionRange(0, 0);
    c.face.scrollTop = 0;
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
    if (!c.text) return;
    // A regular Song caption's size, for placeTexts' choice of a strike.
    const f = c.face.style;
    if (f.fontFamily.includes('Dorvessa Song') && !['bold', '700'].includes(f.fontWeight)) {
      c.face.dataset.song = parseFloat(f.fontSize);
    } else {
      delete c.face.dataset.song;
    }
    placeTexts();
  }

  // A stored picture stretched to width x height: the site's pictures made
  // for that size at 1x, 2x and 3x, in a modern format where there is one.
  // One the start window shows already stays as it is (it is loaded).
  function picture(win, index, resource, width, height, smooth) {
    const w = windows.get(win);
    if (!w) return;
    let box;
    if (index < 0) {
      box = w.client.querySelector(':scope > .background');
      if (!box) w.client.prepend((box = el('div', 'background')));
    } else {
      box = control(win, index).face;
    }
    const shown = box.querySelector(':scope > picture');
    const size = `${width}x${height}`;
    const rendering = smooth ? 'auto' : 'pixelated';
    if (shown && shown.dataset.resource === resource && shown.dataset.size === size) {
      shown.querySelector('img').style.imageRendering = rendering;
      return;
    }
    if (shown) shown.remove();
    const p = el('picture', '', box);
    p.dataset.resource = resource;
    p.dataset.size = size;
    const made = assets().pictures[resource];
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
    img.style.imageRendering = rendering;
    p.appendChild(img);
  }

  // ---- What assistive technology reads ----

  function describe(win, index, role, name, checked) {
    const w = windows.get(win);
    if (!w) return;
    w.described.set(index, [role, name, checked]);
    const c = control(win, index);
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

  // The controls' elements in reading order (moved only where they are not
  // in it already).
  function readingOrder(win, order) {
    const w = windows.get(win);
    if (!w) return;
    const elements = order.map((index) => control(win, index)).filter((c) => c).map((c) => c.el);
    const now = [...w.client.querySelectorAll(':scope > .ctl')];
    if (elements.every((e, i) => now[i] === e)) return;
    for (const e of elements) w.client.appendChild(e);
  }

  // ---- Input ----
  //
  // The listeners are the document's, so that the start window in the
  // site's HTML takes the player's input from its first paint: each event
  // finds its window and control from the element it reached.

  // The window whose client area holds `target`.
  function clientOf(target) {
    const w = windowOf(target);
    return w && w.client.contains(target) ? w : null;
  }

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
    return hit ? clientOf(hit) : null;
  }

  // A press on a window that takes it makes it the one the keys go to.
  function pressedIn(w) {
    if (!w.el.contains(document.activeElement)) activateWindow(w.id);
  }

  const editing = (e) => e.target instanceof HTMLTextAreaElement;

  // A mouse's presses, counted by the browser (a second press of a double
  // click has an even count).
  document.addEventListener('mousedown', (e) => {
    const w = e.button === 0 && clientOf(e.target);
    if (!w) return;
    if (!editing(e)) e.preventDefault();
    pressedIn(w);
    pointer(w, e, true, e.detail, false);
  });

  // A finger or a pen: its press, with no mouse events after it.
  document.addEventListener('pointerdown', (e) => {
    const w = e.pointerType !== 'mouse' && e.button === 0 && clientOf(e.target);
    if (!w) return;
    if (!editing(e)) e.preventDefault();
    pressedIn(w);
    if (e.target.hasPointerCapture && e.target.hasPointerCapture(e.pointerId)) {
      e.target.releasePointerCapture(e.pointerId);
    }
    pointer(w, e, true, 0, true);
  });

  // A click with no press before it (a screen reader's or a switch's
  // activation, detail 0): the frame decides what it does. Listened for on
  // the client area itself (record() adds it), which also makes the client
  // area a target of its own for the browser's touch adjustment: a tap in
  // it stays where it lands, rather than moving to a button nearby.
  function activated(e) {
    const w = e.detail === 0 && clientOf(e.target);
    const ctl = w && e.target.closest('.ctl');
    const c = ctl && control(w.id, Number(ctl.dataset.index));
    if (c && c.kind !== 'edit') push(kinds.activate, w.id, c.index);
  }

  document.addEventListener('click', menuClick);
  document.addEventListener('keydown', menuTopKey);
  document.addEventListener('pointerover', menuTopOver);

  // The pointer entering or leaving a link (hovered): the frame colours it.
  function hover(e, over) {
    const ctl = e.target.closest && e.target.closest('.ctl.link');
    if (!ctl || ctl.contains(e.relatedTarget)) return;
    const w = clientOf(ctl);
    if (w) push(kinds.hover, w.id, Number(ctl.dataset.index), over);
  }
  document.addEventListener('mouseover', (e) => hover(e, 1));
  document.addEventListener('mouseout', (e) => hover(e, 0));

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
  // none while a box has the focus or blocks the windows (the box takes
  // them).
  function keyWindow() {
    if ([...boxes.values()].some((b) => b.open && (b.matches(':modal') || b.contains(document.activeElement)))) {
      return null;
    }
    startWindow();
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

  // A key for the frame: the page asks it (KeyClaimed) whether the key is
  // its own before the browser acts on it. Before the program runs there is
  // no one to ask: a key that can be the frame's (Esc, or one a key binding
  // can name) is queued all the same, and the frame decides on it in turn.
  function key(e, down) {
    if (down) flushOpens();
    if (openMenu) {
      if (down) menuKey(e);
      return;
    }
    const w = keyWindow();
    if (!w) return;
    const escape = e.key === 'Escape';
    // Where the key lies (0 unknown, 1 the digit row, 2 the keypad's digits,
    // 3 elsewhere) with its digit there, and the layout's character; the
    // frame decides what the key stands for.
    const placed = /^(Digit|Numpad)([0-9])$/.exec(e.code);
    const place = placed ? (placed[1] === 'Digit' ? 1 : 2) : e.code && e.code !== 'Unidentified' ? 3 : 0;
    const digit = placed ? Number(placed[2]) : 0;
    const character = e.key.length === 1 && e.key < '\x7f' ? e.key.toUpperCase().charCodeAt(0) : 0;
    const keys = keysOf(e);
    const editing = document.activeElement instanceof HTMLTextAreaElement && w.el.contains(document.activeElement);
    if (programRuns()) {
      const claimed = Module._web_key_claimed(w.id, escape ? 1 : 0, place, digit, character, down ? 1 : 0, keys,
                                              editing ? 1 : 0);
      if (!claimed) return;
      e.preventDefault();
    } else if (!escape && !placed && !character) {
      return;
    }
    push(kinds.key, w.id, escape ? 1 : 0, place, digit, character, down ? 1 : 0, e.repeat ? 1 : 0, keys,
         editing ? 1 : 0);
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
    // Esc answers a box that blocks nothing too (the browser cancels only a
    // modal dialog).
    d.addEventListener('keydown', (e) => {
      if (e.key !== 'Escape') return;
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

  // ---- Loading the program ----

  // The site's program (the site's assets name it) is loaded once the start
  // window is complete: its faces loaded, its pictures decoded and a frame
  // drawn with them, so that neither the program's download nor its start
  // takes anything from the window's. Its .wasm is asked for with the
  // script, which finds it on its way. Where the page holds no start window,
  // at once; a test program has its own built in.
  function loadProgram() {
    const program = assets().program;
    if (!program) return;
    const load = () => {
      const wasm = el('link');
      wasm.rel = 'preload';
      wasm.as = 'fetch';
      wasm.crossOrigin = 'anonymous';
      wasm.href = assets().files['dorvessa.wasm'];
      document.head.appendChild(wasm);
      const script = el('script');
      script.src = program;
      script.async = true;
      document.body.appendChild(script);
    };
    const start = startWindow();
    if (!start) {
      load();
      return;
    }
    void start.el.offsetWidth;  // laid out: the faces it draws with are asked for
    const pictures = [...start.el.querySelectorAll('img')].map((i) => i.decode().catch(() => {}));
    // (A hidden page draws no frame: it loads the program at once.)
    const drawn = () => (document.visibilityState === 'visible' ? requestAnimationFrame(() => setTimeout(load)) : load());
    Promise.all([document.fonts.ready, ...pictures]).then(drawn);
  }
  document.addEventListener('DOMContentLoaded', loadProgram);

  // ---- The site's service worker ----

  // Registered once the program's window is complete (its faces loaded,
  // its pictures decoded), so that what the worker fetches never competes
  // with the window, and it finds the pictures the page chose in the
  // browser's cache. Only the site names one (sw.js). Where one is
  // registered already, it is asked at once whether the site has a new
  // worker (a new release), rather than when the browser next thinks of it,
  // so that the release this load shows is the one kept for offline play.
  let registered = false;
  function registerWorker() {
    const worker = assets().worker;
    if (registered || !worker || !('serviceWorker' in navigator)) return;
    registered = true;
    Promise.all([document.fonts.ready, ...[...document.images].map((i) => i.decode().catch(() => {}))])
      .then(() => navigator.serviceWorker.register(worker, { updateViaCache: 'none' }))
      .then((registration) => (registration.active ? registration.update() : null))
      .catch(() => {});
  }

  // ---- The program's end ----

  // `status`: the program's exit status (0, or -1 after a fatal error), on
  // the page as data-status.
  function ended(status) {
    if (status !== undefined) document.documentElement.dataset.status = status;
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

  // emscripten's exit after a fatal error (its exit status -1) rises as an
  // exception from the frame's loop: it is the program's end, not a fault.
  window.addEventListener('unhandledrejection', (e) => {
    if (e.reason && e.reason.name === 'ExitStatus') {
      e.preventDefault();
      ended(e.reason.status);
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
    makeControl, setVisible, setSize, setText, caretToStart, editText, style, picture,
    describe, announce, readingOrder,
    showBox, closeBox, bringBackBox,
    open, ended, setGuiFont,
    pageId: () => pageId,
    // The id of the window the keys go to now, 0 for none.
    keyWindow: () => (keyWindow() || { id: 0 }).id,
    // The number of entries queued for the frame and not yet taken (what
    // the player did before the program runs, for a driver of the page).
    queued: () => queue.length,
    // The site's name for one of its files (the program's .wasm, the code
    // page table), named by its content's hash.
    file: (path) => assets().files[path] || path,
  };
})();

var Module = typeof Module !== 'undefined' ? Module : {};
Module.locateFile = (path) => Page.file(path);
Module.onExit = (status) => Page.ended(status);
Module.printErr = (text) => console.error(text);
