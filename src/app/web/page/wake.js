// The fallback wake: a worker's timer, which keeps running while the page
// gets no animation frames (a hidden tab). The page says when, in ms from
// now (a negative delay cancels); the worker says "now".
let timer = 0;
onmessage = (event) => {
  clearTimeout(timer);
  if (event.data >= 0)
    timer = setTimeout(() => postMessage(0), event.data);
};
