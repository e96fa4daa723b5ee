// Wakes the tick-rate page at each moment its program is due (tick_rate.html
// explains the protocol): Atomics.wait sleeps to within a fraction of a
// millisecond, where a worker's setTimeout is clamped to whole milliseconds
// and more.
"use strict";

onmessage = (event) => {
    const due = new Float64Array(event.data, 0, 1);
    const bell = new Int32Array(event.data, 8, 1);
    const now = () => performance.timeOrigin + performance.now();
    for (;;) {
        const wait = due[0] - now();
        if (wait > 0) {
            // Woken early by the bell when the page moves its due moment.
            Atomics.wait(bell, 0, 0, wait);
            continue;
        }
        Atomics.store(bell, 0, 1);
        postMessage(null);
        Atomics.wait(bell, 0, 1);
    }
};
