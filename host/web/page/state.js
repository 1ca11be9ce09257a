// What the page's modules share of the program's run.
export const run = {
  ready: false,  // the program's functions can be called
  running: false,  // from the program's start to its end
  playing: false,  // a recording plays in place of the page's input
};
