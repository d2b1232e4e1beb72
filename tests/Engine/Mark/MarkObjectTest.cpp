#include "Engine/Mark/MarkObject.h"

#include <gtest/gtest.h>

#include <random>

#include "Engine/Mark/LabelList.h"
#include "Engine/Mark/MarkTestSupport.h"

using marktest::Format;
using marktest::Places;
using marktest::Recorder;
using Place = std::pair<uint32_t, int32_t>;

TEST(ColorTable, DefaultsAndDarkColours) {
    const ColorTable table;
    const uint32_t colors[] = {0xFF4000, 0x00FF00, 0xFF00FF, 0x00FFFF,
                               0x0000FF, 0xFFFF00, 0xFF0080};
    const uint32_t dark[] = {0xBF3000, 0x00BF00, 0xBF00BE, 0x00BFBE, 0x0000BE, 0xBFBF00, 0xBF0060};
    ASSERT_EQ(table.Count(), 7);
    for (int32_t i = 0; i < 7; ++i) {
        const ColorItem* item = table.Get(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetIndex(), i);
        EXPECT_EQ(item->GetName(), "Color" + std::to_string(i + 1));
        EXPECT_TRUE(item->IsVisible());
        EXPECT_EQ(item->GetColor(), colors[i]) << i;
        EXPECT_EQ(item->GetDarkColor(), dark[i]) << i;
    }
    ColorTable copy;
    EXPECT_EQ(copy.Add(ColorItem(3, true, "x", 0)), -1);
    EXPECT_EQ(copy.Add(ColorItem(9, true, "x", 0)), 7);
    EXPECT_EQ(copy.FindColor(9)->GetName(), "x");
    EXPECT_EQ(copy.FindColor(8), nullptr);
    EXPECT_EQ(copy.Get(8), nullptr);
}

TEST(MarkObject, SortsByPositionThenChannelAndNumbersEachChannel) {
    struct Case {
        const char* name;
        uint16_t channels;
        std::vector<int32_t> channelIndexes;
    };
    const Case cases[] = {
        {"stereo counts per channel", 2, {0, 0, 1, 0}},
        {"mono counts all marks", 1, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        MarkObject marks(Format(c.channels));
        // Added out of order: 300 ch 1, 100 ch 0, 300 ch 2... sorted they
        // are channels 0, 1, 1, 2.
        ASSERT_NE(marks.AddMark(2, 300, "", 0, false), nullptr);
        ASSERT_NE(marks.AddMark(1, 200, "", 0, false), nullptr);
        ASSERT_NE(marks.AddMark(0, 100, "", 0, false), nullptr);
        ASSERT_NE(marks.AddMark(1, 300, "", 0, false), nullptr);
        EXPECT_EQ(Places(marks), (std::vector<Place>{{100, 0}, {200, 1}, {300, 1}, {300, 2}}))
            << c.name;
        for (int32_t i = 0; i < marks.Count(); ++i) {
            EXPECT_EQ(marks.Item(i)->GetIndex(), i) << c.name;
            EXPECT_EQ(marks.Item(i)->GetChannelIndex(), c.channelIndexes[i]) << c.name << i;
        }
    }
}

// The duplicate rule holds whatever the order of insertion, inside a bracket
// (where the sequence is unsorted), and for moves and channel changes.
TEST(MarkObject, RefusesEveryDuplicatePositionAndChannel) {
    struct Case {
        const char* name;
        std::vector<Place> added;
        bool inOneBracket;
    };
    const Case cases[] = {
        {"channel 1 first", {{100, 1}, {100, 2}, {100, 0}}, false},
        {"channel 2 first", {{100, 2}, {100, 1}, {100, 0}}, false},
        {"all channel first", {{100, 0}, {100, 2}, {100, 1}}, false},
        {"inside one bracket, unsorted", {{500, 0}, {100, 1}, {300, 0}, {100, 2}}, true},
    };
    for (const Case& c : cases) {
        MarkObject marks(Format(2));
        if (c.inOneBracket) {
            marks.BeginUpdate();
        }
        for (const auto& [position, channel] : c.added) {
            ASSERT_NE(marks.AddMark(channel, position, "", 0, false), nullptr) << c.name;
        }
        for (const auto& [position, channel] : c.added) {
            EXPECT_EQ(marks.AddMark(channel, position, "again", 0, false), nullptr)
                << c.name << " " << position << "/" << channel;
        }
        if (c.inOneBracket) {
            marks.EndUpdate();
        }
        EXPECT_EQ(marks.Count(), static_cast<int32_t>(c.added.size())) << c.name;
    }

    MarkObject marks(Format(2));
    MarkItem* a = marks.AddMark(1, 100, "", 0, false);
    MarkItem* b = marks.AddMark(1, 200, "", 0, false);
    MarkItem* c = marks.AddMark(2, 200, "", 0, false);
    EXPECT_FALSE(a->SetPosition(200));
    EXPECT_EQ(a->GetPosition(), 100u);
    EXPECT_FALSE(b->SetChannel(2));
    EXPECT_EQ(b->GetChannel(), 1);
    EXPECT_FALSE(b->SetChannel(3));
    EXPECT_TRUE(c->SetPosition(100));  // channel 2 at 100 is free
    EXPECT_EQ(marks.AddMark(1, 300, "", 0, false) != nullptr, true);
    EXPECT_EQ(marks.AddMark(3, 400, "", 0, false), nullptr);
    // A deleted mark's place is free again, and a moved mark's old place.
    EXPECT_TRUE(marks.DeleteMark(marks.FindExact(300)));
    EXPECT_NE(marks.AddMark(1, 300, "", 0, false), nullptr);
    EXPECT_NE(marks.AddMark(2, 200, "", 0, false), nullptr);
}

TEST(MarkObject, NotifiesOncePerOutermostBracketWithEveryFlagRaised) {
    MarkObject marks(Format(1));
    MarkItem* a = marks.AddMark(0, 100, "a", 0, false);
    MarkItem* b = marks.AddMark(0, 200, "b", 0, false);
    marks.SetModified(false);
    Recorder recorder(marks);

    marks.BeginUpdate();
    marks.BeginUpdate();
    a->SetLabel("x");
    a->SetPosition(300);  // past b: re-sorted only when the bracket closes
    EXPECT_EQ(marks.Item(0), a);
    marks.EndUpdate();
    b->SetColorIndex(2);
    EXPECT_EQ(recorder.count, 0);
    marks.EndUpdate();
    EXPECT_EQ(recorder.count, 1);
    EXPECT_TRUE(recorder.last.Label && recorder.last.Position && recorder.last.Color);
    EXPECT_FALSE(recorder.last.Lock || recorder.last.Selection || recorder.last.Length);
    EXPECT_EQ(marks.Item(0), b);
    EXPECT_EQ(a->GetIndex(), 1);
    EXPECT_TRUE(marks.IsModified());

    // A selection alone notifies and leaves the set unmodified.
    marks.SetModified(false);
    marks.SelectOnly(1);
    EXPECT_EQ(recorder.count, 2);
    EXPECT_TRUE(recorder.last.Selection);
    EXPECT_FALSE(recorder.last.AnyContent());
    EXPECT_FALSE(marks.IsModified());

    // Setting a value a mark already has raises nothing.
    a->SetLabel("x");
    EXPECT_EQ(recorder.count, 3);
    EXPECT_FALSE(recorder.last.Any());
    EXPECT_FALSE(marks.IsModified());

    EXPECT_TRUE(marks.DeleteMark(0));
    EXPECT_EQ(recorder.last, MarkUpdateFlags::All());
    EXPECT_FALSE(marks.DeleteMark(5));
}

TEST(MarkObject, SelectionKeepsItsOrder) {
    MarkObject marks(Format(1));
    for (uint32_t p : {10u, 20u, 30u}) {
        marks.AddMark(0, p, "", 0, false);
    }
    EXPECT_EQ(marks.LastSelected(), nullptr);
    marks.Item(2)->SetSelected(true);
    marks.Item(0)->SetSelected(true);
    EXPECT_EQ(marks.GetSelection(), (std::vector<MarkItem*>{marks.Item(2), marks.Item(0)}));
    EXPECT_EQ(marks.LastSelected(), marks.Item(0));
    marks.Item(2)->SetSelected(false);
    EXPECT_EQ(marks.SelectionCount(), 1);
    marks.SelectOnly(1);
    EXPECT_EQ(marks.GetSelection(), (std::vector<MarkItem*>{marks.Item(1)}));
    EXPECT_FALSE(marks.Item(0)->IsSelected());
    marks.SelectOnly(7);
    EXPECT_EQ(marks.SelectionCount(), 0);
    marks.Item(1)->SetSelected(true);
    EXPECT_TRUE(marks.DeleteMark(1));
    EXPECT_EQ(marks.SelectionCount(), 0);
}

// FindNearest and its filtered form against a brute-force scan over random
// sets with many ties; ties keep the earlier mark.
TEST(MarkObject, NearestSearchesAgreeWithBruteForce) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        MarkObject marks(Format(2));
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            MarkItem* m =
                marks.AddMark(static_cast<int32_t>(random() % 3), random() % 60, "", 0, false);
            if (m != nullptr) {
                m->SetVisible(random() % 3 != 0);
            }
        }
        for (uint32_t position = 0; position < 64; ++position) {
            int64_t distance = 0;
            const int32_t found = marks.FindNearest(position, &distance);
            if (marks.Count() == 0) {
                EXPECT_EQ(found, -1);
                continue;
            }
            int64_t best = INT64_MAX;
            for (int32_t i = 0; i < marks.Count(); ++i) {
                best = std::min(best, std::abs(int64_t{marks.Item(i)->GetPosition()} - position));
            }
            ASSERT_GE(found, 0);
            EXPECT_EQ(std::abs(distance), best) << round << " " << position;
            EXPECT_EQ(distance, int64_t{marks.Item(found)->GetPosition()} - position);

            for (const int32_t channel : {0, 1, 2}) {
                const int32_t f =
                    marks.FindNearestFiltered(position, true, true, channel, &distance);
                int32_t want = -1;
                int64_t wantGap = INT64_MAX;
                for (int32_t i = 0; i < marks.Count(); ++i) {
                    const MarkItem& m = *marks.Item(i);
                    const int64_t gap = std::abs(int64_t{m.GetPosition()} - position);
                    if (m.IsVisible() && m.GetChannel() == channel && gap < wantGap) {
                        want = i;
                        wantGap = gap;
                    }
                }
                if (want < 0) {
                    EXPECT_EQ(f, -1);
                } else {
                    ASSERT_GE(f, 0) << round << " " << position;
                    EXPECT_EQ(std::abs(distance), wantGap) << round << " " << position;
                    // Ties go to the earlier mark.
                    EXPECT_LE(marks.Item(f)->GetPosition(), marks.Item(want)->GetPosition());
                }
            }
        }
    }
}

TEST(MarkObject, FindExactAndNearestOnSmallSets) {
    MarkObject marks(Format(1));
    int64_t distance = 99;
    EXPECT_EQ(marks.FindNearest(5, &distance), -1);
    EXPECT_EQ(marks.FindExact(5), -1);
    marks.AddMark(0, 100, "", 0, false);
    EXPECT_EQ(marks.FindNearest(40, &distance), 0);
    EXPECT_EQ(distance, 60);
    EXPECT_EQ(marks.FindNearest(4000000000u, &distance), 0);
    EXPECT_EQ(distance, 100 - 4000000000LL);
    marks.AddMark(0, 200, "", 0, false);
    EXPECT_EQ(marks.FindExact(200), 1);
    EXPECT_EQ(marks.FindNearest(150, &distance), 0);  // equal distances keep the earlier
    EXPECT_EQ(marks.FindNearest(151, &distance), 1);
    marks.Item(0)->SetVisible(false);
    EXPECT_EQ(marks.FindNearestFiltered(110, true, false, 0, &distance), 1);
    EXPECT_EQ(distance, 90);
}

TEST(MarkObject, FindLabelSearchesVisibleMarksFromAnIndex) {
    MarkObject marks(Format(1));
    marks.AddMark(0, 10, "xAb", 0, false);
    marks.AddMark(0, 20, "cab", 0, false);
    marks.AddMark(0, 30, "\xE3\x81\x82\xE3\x81\x84", 0, false);  // あい
    marks.AddMark(0, 40, "zab", 0, false);
    marks.AddMark(0, 50, "\xEF\xBC\xA1", 0, false);  // fullwidth A
    marks.Item(1)->SetVisible(false);
    struct Case {
        const char* name;
        int32_t from;
        std::string word;
        bool matchCase;
        int32_t found;
    };
    const Case cases[] = {
        {"case ignored", 0, "AB", false, 0},
        {"case kept", 0, "ab", true, 3},
        {"hidden mark skipped", 1, "ab", false, 3},
        {"japanese", 0, "\xE3\x81\x84", false, 2},
        // Only ASCII letters are lowered: fullwidth a does not find fullwidth A.
        {"fullwidth letters keep their case", 0, "\xEF\xBD\x81", false, -1},
        {"fullwidth letter found as it is", 0, "\xEF\xBC\xA1", false, 4},
        {"nothing after the last", 5, "ab", false, -1},
        {"negative start is the head", -3, "xab", false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marks.FindLabel(c.from, c.word, c.matchCase), c.found) << c.name;
    }
}

TEST(MarkObject, RescaleScalesStartsAndEndsAndKeepsMarksApart) {
    struct Case {
        const char* name;
        uint32_t from;
        uint32_t to;
        std::vector<Place> before;
        std::vector<uint32_t> lengths;
        std::vector<Place> after;
        std::vector<uint32_t> newLengths;
    };
    const Case cases[] = {
        {"16 kHz to 22.05 kHz",
         16000,
         22050,
         {{1, 0}, {16000, 0}},
         {0, 0},
         {{1, 0}, {22050, 0}},
         {0, 0}},
        // The end 1000 + 333 scales to 2666, not 2000 + 333.
        {"period end scales too", 16000, 32000, {{1000, 0}}, {333}, {{2000, 0}}, {666}},
        {"downsampling merges starts: the later moves on",
         48000,
         16000,
         {{1, 1}, {2, 1}, {2, 2}},
         {0, 0, 0},
         {{0, 1}, {0, 2}, {1, 1}},
         {0, 0, 0}},
        {"a period stays a period", 48000, 16000, {{3, 0}}, {1}, {{1, 0}}, {1}},
        {"upsampling near the top clamps without duplicates",
         8000,
         48000,
         {{4000000000u, 0}, {4100000000u, 0}},
         {0, 0},
         {{4294967294u, 0}, {4294967295u, 0}},
         {0, 0}},
    };
    for (const Case& c : cases) {
        MarkObject marks(Format(2, c.from));
        for (size_t i = 0; i < c.before.size(); ++i) {
            marks.AddMark(c.before[i].second, c.before[i].first, "", 0, false)
                ->SetLength(c.lengths[i]);
        }
        ASSERT_TRUE(marks.Rescale(c.from, c.to)) << c.name;
        EXPECT_EQ(Places(marks), c.after) << c.name;
        for (size_t i = 0; i < c.newLengths.size(); ++i) {
            EXPECT_EQ(marks.Item(static_cast<int32_t>(i))->GetLength(), c.newLengths[i])
                << c.name << " " << i;
        }
        EXPECT_EQ(marks.GetFormat().GetSamplingRate(), c.to) << c.name;
        // The occupancy follows the new places.
        for (const auto& [position, channel] : c.after) {
            EXPECT_EQ(marks.AddMark(channel, position, "", 0, false), nullptr) << c.name;
        }
    }
    MarkObject marks(Format(1));
    marks.AddMark(0, 100, "", 0, false);
    EXPECT_FALSE(marks.Rescale(0, 16000));
    EXPECT_FALSE(marks.Rescale(16000, 0));
    EXPECT_EQ(marks.Item(0)->GetPosition(), 100u);
}

TEST(LabelList, RanksByUseThenBytes) {
    TLabelList list;
    for (const char* label : {"a", "b", "ab", "b", "\xE3\x81\x82"}) {
        list.AddLabel(label);
    }
    list.SortLabels();
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(*list.Get(0), "b");
    EXPECT_EQ(list.GetUses(0), 2);
    EXPECT_EQ(*list.Get(1), "a");
    EXPECT_EQ(*list.Get(2), "ab");
    EXPECT_EQ(*list.Get(3), "\xE3\x81\x82");
    EXPECT_EQ(list.Get(4), nullptr);
    list.AddLabel("a");
    list.SortLabels();
    EXPECT_EQ(list.GetUses(0), 2);
    EXPECT_EQ(*list.Get(0), "a");
}

// Moves of one mark (the drag) and of several, against a full sort.
TEST(MarkObject, OrderHoldsAfterAnyMoves) {
    std::mt19937 random(11);
    for (int round = 0; round < 600; ++round) {
        MarkObject marks(Format(round % 2 == 0 ? 2 : 1));
        for (int i = 0; i < 20; ++i) {
            marks.AddMark(static_cast<int32_t>(random() % 3), random() % 100, "", 0, false);
        }
        const int moves = round % 3 == 0 ? 3 : 1;
        marks.BeginUpdate();
        for (int k = 0; k < moves; ++k) {
            MarkItem* m = marks.Item(static_cast<int32_t>(random() % marks.Count()));
            m->SetPosition(random() % 100);  // may be refused as a duplicate
        }
        marks.EndUpdate();
        for (int32_t i = 0; i + 1 < marks.Count(); ++i) {
            const MarkItem& a = *marks.Item(i);
            const MarkItem& b = *marks.Item(i + 1);
            ASSERT_TRUE(a.GetPosition() < b.GetPosition() ||
                        (a.GetPosition() == b.GetPosition() && a.GetChannel() < b.GetChannel()))
                << round << " at " << i;
            ASSERT_EQ(a.GetIndex(), i);
        }
        // Running numbers per channel group, counted afresh.
        int32_t counters[3] = {0, 0, 0};
        const bool stereo = marks.GetFormat().GetChannels() == 2;
        for (int32_t i = 0; i < marks.Count(); ++i) {
            const MarkItem& m = *marks.Item(i);
            int32_t& counter = counters[stereo ? m.GetChannel() : 0];
            ASSERT_EQ(m.GetChannelIndex(), counter++) << round << " at " << i;
        }
    }
}
