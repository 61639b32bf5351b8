#pragma once
// Timer ids of the table view that the card area starts.
constexpr unsigned TIMER_AUTO_PASS = 8;
constexpr unsigned TIMER_PLAY_FOR_ABSENT = 11;
constexpr unsigned TIMER_GIVE_UP_JOKERS = 12;
constexpr unsigned TIMER_DEAL_STEP = 123;
constexpr unsigned AUTO_TIMER_ELAPSE = 3000;
