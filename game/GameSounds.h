#pragma once
// Sound resource ids the table plays.
constexpr unsigned SND_DEAL = 2000;
constexpr unsigned SND_THROW = 2011;
constexpr unsigned SND_PASS = 2012;
constexpr unsigned SND_BOMB_BASE = 2010;  // + the bomb's card count, 2014 .. 2022
constexpr unsigned SND_CLICK = 29010;
constexpr unsigned SND_GAME_START = 2001;
constexpr unsigned SND_WARNING = 29015;
constexpr unsigned SND_GAME_END = 2002;
constexpr unsigned SND_SHOW_CARDS = 2013;
constexpr unsigned SND_REVEAL = 2003;  // a watched hand turned face up or down
constexpr unsigned SND_COUNTDOWN_BASE = 29000;  // + the seconds left, 29000 .. 29006
constexpr unsigned SND_REWARD = 29011;
