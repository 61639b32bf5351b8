// The game program's one application object, made before the entry point runs the framework.
#include "game/ZelkApp.h"

CZelkApp theApp;
