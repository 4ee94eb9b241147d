// preload_engine.js: compiles the engine (data/korvex.dll, a WebAssembly side
// module) while the page's files download. The browser forbids compiling a
// large module at once on the page's thread, which is what dlopen would do
// with a file it has not seen; the toolchain's own preloader does this only
// for names ending in ".so", so the engine's name is handed to it here.
Module['preloadPlugins'] = Module['preloadPlugins'] || [];
(function() {
  var enginePlugin = {
    'canHandle': function(name) { return name.endsWith('/korvex.dll'); },
    'handle': function(bytes, name, onload, onerror) {
      var plugins = Module['preloadPlugins'];
      for (var i = 0; i < plugins.length; i++) {
        if (plugins[i] !== enginePlugin && plugins[i]['canHandle']('engine.so')) {
          plugins[i]['handle'](bytes, name, onload, onerror);
          return;
        }
      }
      onerror();
    }
  };
  Module['preloadPlugins'].unshift(enginePlugin);
})();
