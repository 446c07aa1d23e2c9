// JavaScript linked into the browser build. SDL's sound code calls emscripten's helpers
// autoResumeAudioContext and dynCall from its inline JavaScript, which the linker cannot see:
// naming them here keeps them in.
mergeInto(LibraryManager.library, {
  veyra_web_library__deps: ['$autoResumeAudioContext', '$dynCall'],
  veyra_web_library: function () {},
});
