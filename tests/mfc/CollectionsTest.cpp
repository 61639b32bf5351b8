/*
 * Checks the container templates and the file finder of the MFC layer: growth and bounds of
 * arrays, positions in lists, the walking order of maps, and the search loop over a folder. Each
 * test builds a small container, changes it step by step and compares the complete content, so
 * later expectations depend on the earlier steps. The file test works on real files in a temporary
 * folder and removes them at the end.
 */
#include "platform/mfc/afx.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

TEST(Collections, ArrayGrowsInsertsAndRemovesWithinBounds)
{
    CArray<int, int> a;
    EXPECT_TRUE(a.IsEmpty());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.Add(i * 10), i);
    // Turns 0,10,20,30,40 into 0,5,5,10,20,30,40; the removal then drops everything from index 4
    // on.
    a.InsertAt(1, 5, 2);
    a.RemoveAt(4, 100);  // clipped at the end
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(std::vector<int>(a.GetData(), a.GetData() + a.GetSize()), (std::vector<int>{0, 5, 5, 10}));
    // Writing past the end makes the array grow to index + 1, and the skipped elements 4 and 5 are
    // set to zero.
    a.SetAtGrow(6, 60);
    EXPECT_EQ(a.GetSize(), 7);
    EXPECT_EQ(a[5], 0);
    a[0] = 1;
    EXPECT_EQ(a.GetAt(0), 1);
    EXPECT_THROW(a.GetAt(7), std::out_of_range);
    CByteArray bytes;
    bytes.SetSize(3);
    EXPECT_EQ(bytes.GetUpperBound(), 2);
}

TEST(Collections, ListWalksByPositionAndKeepsOtherPositionsOnRemoval)
{
    CStringList list;
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    POSITION c = list.AddTail("c");
    list.InsertAfter(b, "b2");
    list.InsertBefore(list.GetHeadPosition(), "first");
    std::vector<std::string> seen;
    // GetNext returns the element at p and then moves p on; p becomes null after the last one.
    for (POSITION p = list.GetHeadPosition(); p;) seen.push_back(list.GetNext(p).GetString());
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "a", "b", "b2", "c"}));

    // Removing b ends only that position: c, taken earlier, still leads to its element. "b2" moves
    // up to index 2.
    list.RemoveAt(b);
    EXPECT_STREQ(list.GetAt(c), "c");
    EXPECT_EQ(list.Find("b2"), list.FindIndex(2));
    EXPECT_EQ(list.Find("b"), nullptr);
    EXPECT_EQ(list.FindIndex(9), nullptr);
    EXPECT_STREQ(list.RemoveHead(), "first");
    EXPECT_STREQ(list.RemoveTail(), "c");
    EXPECT_EQ(list.GetCount(), 2);
    POSITION back = list.GetTailPosition();
    // GetPrev returns the current element and steps back, so back stands on "a" afterwards.
    EXPECT_STREQ(list.GetPrev(back), "b2");
    EXPECT_STREQ(list.GetAt(back), "a");

    CPtrList pointers;
    int x = 0;
    pointers.AddTail(&x);
    EXPECT_EQ(pointers.GetHead(), &x);
    pointers.RemoveAll();
    EXPECT_TRUE(pointers.IsEmpty());
}

TEST(Collections, MapIteratesInTheOriginalBucketOrder)
{
    // 17 buckets, bucket = (key >> 4) % 17, the newest entry of a bucket first.
    CMap<DWORD, DWORD, int, int> map;
    const DWORD keys[] = {0x10, 0x120, 0x20, 0x11, 5};  // buckets 1, 1, 2, 1, 0
    for (int i = 0; i < 5; ++i) map[keys[i]] = i;
    EXPECT_EQ(map.GetCount(), 5);
    std::vector<DWORD> order;
    for (POSITION p = map.GetStartPosition(); p;) {
        DWORD key;
        int value;
        map.GetNextAssoc(p, key, value);
        order.push_back(key);
    }
    // Bucket 0 holds 5. Bucket 1 holds 0x11, 0x120 and 0x10, since 0x120 >> 4 is 18 and 18 % 17 is
    // 1, and later entries go in front. Bucket 2 holds 0x20. Code that walks a map depends on this
    // order.
    EXPECT_EQ(order, (std::vector<DWORD>{5, 0x11, 0x120, 0x10, 0x20}));

    int value = -1;
    EXPECT_TRUE(map.Lookup(0x120, value));
    EXPECT_EQ(value, 1);
    map.SetAt(0x120, 9);
    EXPECT_TRUE(map.Lookup(0x120, value));
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(map.RemoveKey(0x11));
    EXPECT_FALSE(map.RemoveKey(0x11));
    EXPECT_FALSE(map.Lookup(0x11, value));
    EXPECT_EQ(map.GetCount(), 4);
    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);

    // Each step multiplies the hash by 33 and adds the next character: 97 * 33 + 98 = 3299. It
    // hashes the text, not the pointer.
    EXPECT_EQ(HashKey<const char*>("ab"), ((UINT('a') << 5) + 'a') + 'b');
    CMap<CString, const char*, int, int> names;
    names["one"] = 1;
    names["two"] = 2;
    EXPECT_TRUE(names.Lookup("two", value));
    EXPECT_EQ(value, 2);
    // Setting a new table size also discards the entries.
    names.InitHashTable(31);
    EXPECT_EQ(names.GetHashTableSize(), 31u);
    EXPECT_TRUE(names.IsEmpty());
}

TEST(Collections, FileFindWalksEveryMatchOnce)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    CString dir;
    // The process ID keeps test processes that run at the same time out of each other's folder.
    dir.Format("%szelk-find-%lu\\", temp, GetCurrentProcessId());
    CreateDirectoryA(dir, nullptr);
    for (const char* name : {"3.bmp", "10.bmp", "note.txt"}) {
        if (FILE* f = fopen(dir + name, "wb")) {
            fputs("x", f);
            fclose(f);
        }
    }
    SetFileAttributesA(dir + "10.bmp", FILE_ATTRIBUTE_READONLY);

    CFileFind finder;
    std::set<std::string> names;
    int readOnly = 0;
    for (BOOL more = finder.FindFile(dir + "*.bmp"); more;) {
        // FindFile only tells that there is a match; this call makes it current and returns
        // whether another follows. The names must be read after it, and the last match arrives
        // together with FALSE.
        more = finder.FindNextFile();
        names.insert(finder.GetFileName().GetString());
        EXPECT_STREQ(finder.GetFilePath(), dir + finder.GetFileName());
        EXPECT_FALSE(finder.IsDots());
        readOnly += finder.IsReadOnly();
    }
    EXPECT_EQ(names, (std::set<std::string>{"10.bmp", "3.bmp"}));
    EXPECT_EQ(readOnly, 1);
    ASSERT_TRUE(finder.FindFile(dir + "note.txt"));
    EXPECT_FALSE(finder.FindNextFile());  // the only match, now current
    EXPECT_STREQ(finder.GetFileTitle(), "note");
    EXPECT_FALSE(finder.FindFile(dir + "*.none"));

    // DeleteFileA refuses a read-only file, and RemoveDirectoryA a folder that is not empty, so
    // the order of these steps matters.
    SetFileAttributesA(dir + "10.bmp", FILE_ATTRIBUTE_NORMAL);
    for (const char* name : {"3.bmp", "10.bmp", "note.txt"}) DeleteFileA(dir + name);
    RemoveDirectoryA(dir);
}
