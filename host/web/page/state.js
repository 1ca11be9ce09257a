// What the page's modules share of the program's run.
export const run = {
  ready: false,  // the program's functions can be called
  running: false,  // from the program's start to its end
  playing: false,  // a recording plays in place of the page's input
};

// The program's script, which the page starts once its modules are there, and a film's worker
// loads again.
export const kProgramSource = document.getElementById('program').content.querySelector('script').getAttribute('src');
