// テク・ラン's page: the desktop its windows stand on. The program
// (tekuran.js, tekuran.wasm) decides everything; this file draws what it
// is told (tekuranPage, called through library.js) and hands it the page's
// events, each with its time stamp.

'use strict';

const desktopElement = document.getElementById('desktop');
const endedElement = document.getElementById('ended');
const elements = new Map(); // windows and widgets, by the numbers given out
const KIND_LABEL = 0, KIND_BUTTON = 1, KIND_FRAME = 2;
let lastNumber = 0;
const ALIGN = ['left', 'right', 'center'];
let scale = 1;
let topmost = 0;
let running = false; // from the program's start to its end
let framePending = false;

const wakeWorker = new Worker('wake.js');
wakeWorker.onmessage = () => { if (running) Module._tekuran_wake(performance.now()); };

// --- Keys ----------------------------------------------------------------
// The code the Windows program gets for a key: its virtual-key code, which
// keyCode is. Letters are 65-90 whatever Shift, as the layout places them
// (by the key's place where keyCode tells nothing, as while an input
// method composes); main-row digits 48-57 by their place, whatever Shift or
// the layout prints on them; keypad digits 96-105; either Ctrl 17.
function virtualKey(event) {
  const code = event.code || '';
  if (/^Key[A-Z]$/.test(code) && !(event.keyCode >= 65 && event.keyCode <= 90))
    return code.charCodeAt(3);
  if (/^Digit[0-9]$/.test(code))
    return code.charCodeAt(5);
  if (code === 'ControlLeft' || code === 'ControlRight')
    return 17;
  // An input method's "being composed" code says nothing of the key.
  return event.keyCode === 229 ? 0 : event.keyCode;
}

function stamp(event) {
  return event.timeStamp > 0 ? event.timeStamp : performance.now();
}

addEventListener('keydown', (event) => {
  if (!running)
    return;
  // The game takes every key; the browser keeps only what it never lets a
  // page have (docs/install.md lists those).
  event.preventDefault();
  const code = virtualKey(event);
  if (code)
    Module._tekuran_key(code, (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0),
                        stamp(event));
}, true);
// Firefox shows its menu bar when Alt alone is let go.
addEventListener('keyup', (event) => { if (running) event.preventDefault(); }, true);

// --- Captions ---------------------------------------------------------------
// The desktop shells draw captions with whole-pixel glyph advances, and the
// design's texts fit their boxes only so: "ミスタッチ" is 111 px in its 111,
// where the browser's fractional advances make it 111.8 and wrap the "チ"
// away. A label's letter spacing takes up the difference, so its caption
// is as wide as the desktop draws it.
const measure = document.createElement('canvas').getContext('2d');
const advances = new Map(); // "font|character" -> whole-pixel advance
let captionFamily;

function wholePixelSpacing(element, text) {
  const characters = [...text.replace(/\n/g, '')];
  if (characters.length === 0 || document.fonts.status !== 'loaded')
    return '';
  captionFamily ??= getComputedStyle(element).fontFamily; // one family for every label
  const font = `${element.style.fontSize} ${captionFamily}`;
  measure.font = font;
  let whole = 0;
  for (const character of characters) {
    const key = `${font}|${character}`;
    let advance = advances.get(key);
    if (advance === undefined) {
      advance = Math.round(measure.measureText(character).width);
      advances.set(key, advance);
    }
    whole += advance;
  }
  return `${(whole - measure.measureText(characters.join('')).width) / characters.length}px`;
}

function setCaption(element, text) {
  element.textContent = text;
  element.style.letterSpacing = wholePixelSpacing(element, text);
}

// Captions written before the faces arrived are measured again with them.
document.fonts.addEventListener('loadingdone', () => {
  for (const element of elements.values()) {
    if (element.classList.contains('label'))
      element.style.letterSpacing = wholePixelSpacing(element, element.textContent);
  }
});

// --- The desktop ------------------------------------------------------------
function fit() {
  const width = desktopElement.offsetWidth, height = desktopElement.offsetHeight;
  scale = Math.min(1, innerWidth / width, innerHeight / height);
  desktopElement.style.transform = scale < 1 ? `scale(${scale})` : '';
}
addEventListener('resize', fit);

function make(tag, className, parent) {
  const element = document.createElement(tag);
  if (className)
    element.className = className;
  if (parent)
    parent.append(element);
  return element;
}

function remember(element) {
  elements.set(++lastNumber, element);
  return lastNumber;
}

function dragByTitle(win, titleBar) {
  titleBar.addEventListener('pointerdown', (event) => {
    if (event.button !== 0 || event.target.closest('.close'))
      return;
    const from = { x: event.clientX, y: event.clientY, left: win.offsetLeft, top: win.offsetTop };
    titleBar.setPointerCapture(event.pointerId);
    const move = (e) => {
      win.style.left = `${from.left + (e.clientX - from.x) / scale}px`;
      win.style.top = `${from.top + (e.clientY - from.y) / scale}px`;
    };
    const stop = () => {
      titleBar.removeEventListener('pointermove', move);
      titleBar.removeEventListener('pointerup', stop);
      titleBar.removeEventListener('pointercancel', stop);
    };
    titleBar.addEventListener('pointermove', move);
    titleBar.addEventListener('pointerup', stop);
    titleBar.addEventListener('pointercancel', stop);
  });
}

function iconCanvas(pixels, size, parent) {
  const canvas = make('canvas', 'icon', parent);
  canvas.width = canvas.height = size || 16;
  canvas.setAttribute('aria-hidden', 'true');
  if (size)
    canvas.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(pixels), size, size), 0, 0);
  return canvas;
}

// A button's caption with its access key ("&OK") underlined.
function setAccessCaption(button, caption) {
  let underlined = false;
  let plain = '';
  for (let i = 0; i < caption.length; ++i) {
    if (caption[i] === '&' && i + 1 < caption.length) {
      ++i;
      if (caption[i] !== '&' && !underlined) {
        button.append(plain);
        plain = '';
        make('u', '', button).textContent = caption[i];
        underlined = true;
        continue;
      }
    }
    plain += caption[i];
  }
  button.append(plain);
}

function place(element, left, top, width, height) {
  Object.assign(element.style, { left: `${left}px`, top: `${top}px`, width: `${width}px`, height: `${height}px` });
}

window.tekuranPage = {
  desktop(width, height) {
    desktopElement.style.setProperty('--client-width', `${width}px`);
    desktopElement.style.setProperty('--client-height', `${height}px`);
    fit();
  },

  window(name, caption, left, top, width, height, background, closeBox, icon, iconSize) {
    const win = make('section', 'window', desktopElement);
    win.hidden = true;
    win.dataset.screen = name;
    win.setAttribute('role', 'dialog');
    win.setAttribute('aria-label', caption);
    win.style.left = `${left}px`;
    win.style.top = `${top}px`;
    const handle = remember(win);
    const titleBar = make('div', 'title', win);
    iconCanvas(icon, iconSize, titleBar);
    make('span', 'caption', titleBar).textContent = caption;
    if (closeBox) {
      const close = make('button', 'close', titleBar);
      close.tabIndex = -1;
      close.setAttribute('aria-label', '閉じる');
      close.textContent = '×';
      close.addEventListener('mousedown', (event) => event.preventDefault());
      close.addEventListener('click', (event) => Module._tekuran_close(handle, stamp(event)));
    }
    win.client = make('div', 'client', win);
    win.client.style.width = `${width}px`;
    win.client.style.height = `${height}px`;
    win.client.style.background = background;
    // A press anywhere in a window is the player choosing it.
    win.addEventListener('pointerdown', (event) => Module._tekuran_pressed(handle, stamp(event)), true);
    dragByTitle(win, titleBar);
    return handle;
  },

  windowShown(handle, shown) {
    const win = elements.get(handle);
    win.hidden = !shown;
    if (shown)
      win.style.zIndex = ++topmost;
  },

  windowActive(handle) {
    for (const win of desktopElement.querySelectorAll('.window.active'))
      win.classList.remove('active');
    const win = elements.get(handle);
    if (win) {
      win.classList.add('active');
      win.style.zIndex = ++topmost;
    }
  },

  windowRemove(handle) {
    elements.get(handle).remove();
    // Its widgets went with it.
    for (const [number, element] of elements) {
      if (!element.isConnected)
        elements.delete(number);
    }
  },

  widget(window, container, name, kind, left, top, width, height, text, background, align, border, fontPx, visible,
         enabled) {
    const parent = container >= 0 ? elements.get(container) : elements.get(window).client;
    let element;
    if (kind === KIND_BUTTON) {
      element = make('button', 'button', parent);
      element.tabIndex = -1;
      setAccessCaption(element, text);
      element.disabled = !enabled;
      element.addEventListener('mousedown', (event) => event.preventDefault());
    } else if (kind === KIND_LABEL) {
      element = make('div', border ? 'label border' : 'label', parent);
      element.style.textAlign = ALIGN[align];
      element.hidden = !visible;
    } else {
      element = make('div', 'frame', parent);
    }
    element.dataset.name = name;
    element.style.background = background;
    element.style.fontSize = `${fontPx}px`;
    if (kind === KIND_LABEL)
      setCaption(element, text);
    place(element, left, top, width, height);
    const handle = remember(element);
    if (kind !== KIND_FRAME)
      element.addEventListener('click', (event) => Module._tekuran_click(handle, stamp(event)));
    return handle;
  },

  label(handle, text, background, visible) {
    const element = elements.get(handle);
    if (element.textContent !== text)
      setCaption(element, text);
    element.style.background = background;
    element.hidden = !visible;
  },

  enabled(handle, enabled) {
    elements.get(handle).disabled = !enabled;
  },

  focus(window, widget) {
    for (const button of elements.get(window).querySelectorAll('.button.focused'))
      button.classList.remove('focused');
    if (widget >= 0)
      elements.get(widget).classList.add('focused');
  },

  frameWanted() {
    if (framePending || !running)
      return;
    framePending = true;
    requestAnimationFrame(() => {
      framePending = false;
      if (running && Module._tekuran_frame(performance.now()))
        tekuranPage.frameWanted();
    });
  },

  wakeIn(ms) {
    wakeWorker.postMessage(ms);
  },

  ended() {
    running = false;
    desktopElement.replaceChildren();
    desktopElement.hidden = true;
    endedElement.hidden = false;
  },

  // For benchmarks and tests: the ticks the 1 ms timer has had.
  targetDraws() {
    return Module._tekuran_target_draws();
  },
};

var Module = {
  // The screens as designed, for the tests (src/main_web.cpp).
  arguments: new URLSearchParams(location.search).has('layouts') ? ['--layouts'] : [],
  postRun: [() => {
    running = true;
    Module._tekuran_start(performance.now());
  }],
};

if ('serviceWorker' in navigator)
  navigator.serviceWorker.register('sw.js').catch(() => {});
