// OlvaneMac's grayscale inside KWin (Plasma 5.27 and 6): every window at saturation 0, those
// opened later too, for as long as OlvaneMac keeps the effect loaded. A value set this way holds
// until the effect goes; the window's content keeps updating meanwhile.
'use strict';

function grey(window) {
    set({
        window: window,
        duration: 1,
        keepAlive: false,
        animations: [{type: Effect.Saturation, from: 0, to: 0}],
    });
}

effects.stackingOrder.forEach(grey);
effects.windowAdded.connect(grey);
