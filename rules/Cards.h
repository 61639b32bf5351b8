#pragma once
// The card encoding and the helpers on card lists; no engine needed.
#include "rules/CardTypes.h"

// True for the ids of the deck, 0..107.
constexpr bool IsCardId(CardId id) { return id >= 0 && id < DECK_CARDS; }
// Suit 0..4 (4 = jokers), -1 for anything that is not a card.
int GetCardSuit(CardId id);
// Rank 1..13 (jokers: 1 small, 2 big), 0 for anything that is not a card.
int GetCardRank(CardId id);
// Writes the card's GBK display name ("红心A", "小王") into out, cut to size with a NUL; an
// empty text for anything that is not a card.
void GetCardName(CardId id, char* out, int size);

// Sets n slots to -1 (nothing for n <= 0); returns -1.
int ClearCardList(CardId* list, int n);
// The number of slots that hold a card.
int CountCardsInList(const CardId* list, int n);
// The first slot that is not -1, else -1.
CardId FirstCardInList(const CardId* list, int n);
// The sum of n ints.
int SumInts(const int* values, int n);
// No id other than -1 occurs twice.
bool AreCardsDistinct(const CardId* list, int n);
