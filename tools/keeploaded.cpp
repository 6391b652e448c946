// Preloaded into the walk: a library stays loaded until the process ends. The leak check at
// exit then still sees what such a library keeps in its own globals; unloaded early (the
// software OpenGL driver goes with the last GL context), that memory would be reported as
// lost although nothing of the program ever held it.
extern "C" int dlclose(void *)
{
    return 0;
}
