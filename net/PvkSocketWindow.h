#pragma once
// Messages of the socket layer and the class of its hidden notification windows.
#include <windows.h>

// To the owner: wParam a new MessageContext, lParam a new RequestRecord; the receiver frees both.
constexpr UINT WM_SOCKET_DATA = 0x7E9;
// The socket's asynchronous events (read, write, close) to the worker's hidden window.
constexpr UINT WM_SOCKET_NOTIFY = 0x2B11;
// Thread message to the worker: answer that the message loop runs.
constexpr UINT WM_SOCKET_THREAD_READY = 0x2B12;

constexpr char PVK_SOCKET_WINDOW_CLASS[] = "Pvk Socket Window";

// The class's window procedure: the default one (the worker's loop reads the socket's events).
LRESULT CALLBACK PvkSocketWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Registered once by the application at start and unregistered at exit.
BOOL PvkRegisterSocketWindowClass();
BOOL PvkUnregisterSocketWindowClass();
