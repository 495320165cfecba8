// The record's own writer lays out every record exactly as the generic writer lays out the
// record's object graph (whose layout the golden files pin to the formatter's).
#include "game/state/save_data_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/state/nrbf_writer.h"
#include "game/state/save_data_graph.h"
#include "tests/game/state/random_records.h"
#include "tests/game/state/save_data_samples.h"

namespace game {
namespace {

TEST(SaveDataWriter, WritesWhatTheGenericWriterWritesForTheRecordsGraph) {
    std::vector<SaveData> records = {SaveData{}, test::fullSaveData()};
    test::RandomRecords random(424'242);
    for (int i = 0; i < 400; ++i) records.push_back(random.next());
    for (std::size_t i = 0; i < records.size(); ++i) {
        ASSERT_EQ(writeSaveDataMessage(records[i]), nrbf::writeMessage(saveDataGraph(records[i]))) << "record " << i;
    }
}

}  // namespace
}  // namespace game
