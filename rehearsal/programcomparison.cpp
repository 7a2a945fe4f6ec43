// SPDX-License-Identifier: GPL-3.0-or-later
// What the virtual devices hold against what a text compiles to.
#include "rehearsal/programcomparison.h"

#include "rehearsal/rulelines.h"

#include <algorithm>

namespace {

// Compares, device by device, the records a text compiles to with those a virtual device holds,
// and returns each discrepancy as a ProgramDifference. compare() decides which devices to look at
// and passes those both wanted and programmed to compareDevice(), which runs compareRecords() once
// for the /send list and once for the /receive list, then adds order and pace. All of them append
// to one vector, so the order of the calls is the order of the result. Records are matched by
// their values(), and the two line() overloads let the template name either type of record.
QString line(int device, const SendRecord &record)
{
    return RuleLines::ofSend(device, record);
}

QString line(int device, const ReceiveRecord &record)
{
    // Shown rather than Compilable: these lines are read by a person, who must see both names when
    // an action code means two actions.
    return RuleLines::ofReceive(device, record, RuleLines::Naming::Shown);
}

// One list of records against the other. A record held more often than the text has it is
// sent twice; once those are set aside, the records missing and those that came instead are
// paired in order of place (a record different), and what is left is missing or extra.
// Only when the same records came, each as often as the text has it, can they be out of
// order.
template <typename Record>
void compareRecords(int device, const std::vector<Record> &expected, const std::vector<Record> &received,
                    std::vector<ProgramDifference> &differences)
{
    if (expected == received)
        return;
    const bool receive = std::is_same<Record, ReceiveRecord>::value;
    // Places are counted from 0 here and from 1 in the difference, so place 0 gives index 1.
    const auto difference = [&](ProgramDifference::Kind kind, size_t place) {
        ProgramDifference made;
        made.kind = kind;
        made.device = device;
        made.index = int(place) + 1;
        made.receive = receive;
        return made;
    };
    using Values = typename Record::Values;
    std::map<Values, int> expectedCount;
    std::map<Values, size_t> firstPlace; // in the text
    for (size_t at = 0; at < expected.size(); ++at) {
        ++expectedCount[expected[at].values()];
        // emplace() leaves an existing entry alone, so a record the text has twice keeps its first
        // place.
        firstPlace.emplace(expected[at].values(), at);
    }
    std::map<Values, int> receivedCount;
    for (const Record &record : received)
        ++receivedCount[record.values()];
    std::map<Values, int> seen;
    std::vector<Record> kept; // received, without the repeats of records the text has
    // Expected A, B, C against received A, A, D, C: the second A exceeds its count of 1 and is
    // reported as sent twice, at index 1 with detail "2". kept is then A, D, C; B is missing, D is
    // extra, and the two become one different record at index 2.
    for (size_t at = 0; at < received.size(); ++at) {
        const Values &values = received[at].values();
        const auto inText = expectedCount.find(values);
        const int count = ++seen[values];
        // A record the text does not have is kept however often it came, to be counted as extra
        // below.
        if (inText == expectedCount.end() || count <= inText->second) {
            kept.push_back(received[at]);
        } else if (count == inText->second + 1) {
            ProgramDifference twice = difference(ProgramDifference::Kind::SentTwice, firstPlace[values]);
            twice.received = line(device, received[at]);
            twice.detail = QString::number(receivedCount[values]);
            differences.push_back(twice);
        }
    }

    // Which places of each side the other side does not account for.
    std::map<Values, int> unmatched = expectedCount;
    std::vector<size_t> extra;
    for (size_t at = 0; at < kept.size(); ++at) {
        // The surplus copies are gone by now, so what ends up in extra are records whose values
        // the text lacks.
        auto found = unmatched.find(kept[at].values());
        if (found != unmatched.end() && found->second > 0)
            --found->second;
        else
            extra.push_back(at);
    }
    std::map<Values, int> keptCount;
    for (const Record &record : kept)
        ++keptCount[record.values()];
    std::map<Values, int> taken;
    std::vector<size_t> missing;
    for (size_t at = 0; at < expected.size(); ++at) {
        const Values &values = expected[at].values();
        // The earliest places count as filled. If the text has X at places 1 and 3 and only one X
        // was kept, it is place 3 that is missing.
        if (++taken[values] > keptCount[values])
            missing.push_back(at);
    }
    const size_t paired = std::min(missing.size(), extra.size());
    for (size_t k = 0; k < paired; ++k) {
        ProgramDifference different = difference(ProgramDifference::Kind::RecordDifferent, missing[k]);
        different.expected = line(device, expected[missing[k]]);
        different.received = line(device, kept[extra[k]]);
        differences.push_back(different);
    }
    for (size_t k = paired; k < missing.size(); ++k) {
        ProgramDifference gone = difference(ProgramDifference::Kind::RecordMissing, missing[k]);
        gone.expected = line(device, expected[missing[k]]);
        differences.push_back(gone);
    }
    for (size_t k = paired; k < extra.size(); ++k) {
        // The index of an extra record is its place in kept, after the surplus repeats were taken
        // out, not its place among all records received.
        ProgramDifference more = difference(ProgramDifference::Kind::RecordExtra, extra[k]);
        more.received = line(device, kept[extra[k]]);
        differences.push_back(more);
    }
    if (missing.empty() && extra.empty() && kept != expected) {
        // Nothing missing and nothing extra means both lists have the same length, and they are
        // unequal, so mismatch() stops before either end and both iterators can be dereferenced.
        const auto where = std::mismatch(kept.begin(), kept.end(), expected.begin());
        const size_t at = size_t(where.first - kept.begin());
        ProgramDifference order = difference(ProgramDifference::Kind::OutOfOrder, at);
        order.detail = QString::fromUtf8("en el lugar %1 de %2 llegó %3; se esperaba %4")
                           .arg(at + 1)
                           .arg(receive ? QStringLiteral("/receive") : QStringLiteral("/send"),
                                line(device, *where.first), line(device, *where.second));
        differences.push_back(order);
    }
}

template <typename Record>
const std::vector<Record> &recordsOf(const std::map<int, std::vector<Record>> &table, int device)
{
    // Returned by reference, so the empty list must outlive the call. A device with no entry in
    // the table is compared against no records, and whatever it holds is extra.
    static const std::vector<Record> none;
    const auto found = table.find(device);
    return found == table.end() ? none : found->second;
}

// Records are compared even when the programming is unfinished, so one device can yield Unfinished
// and record differences together. made is reused for the differences about the whole device: its
// index stays 0, and kind and detail are set anew each time.
void compareDevice(const VerificationResult &expected, int device, const VirtualDeviceState &state,
                   std::vector<ProgramDifference> &differences)
{
    ProgramDifference made;
    made.device = device;
    if (!state.latestEnded()) {
        made.kind = ProgramDifference::Kind::Unfinished;
        made.detail = state.stateText();
        differences.push_back(made);
    }
    compareRecords(device, recordsOf(expected.send, device), state.sendRecords(), differences);
    compareRecords(device, recordsOf(expected.receive, device), state.receiveRecords(), differences);
    if (!state.orderProblem().isEmpty()) {
        made.kind = ProgramDifference::Kind::OutOfOrder;
        made.detail = state.orderProblem();
        differences.push_back(made);
    }
    if (state.fastGaps() > 0) {
        made.kind = ProgramDifference::Kind::TooFast;
        made.detail = QString::fromUtf8("%1 %2 a menos de 250 ms del anterior; el más cercano, a %3")
                          .arg(state.fastGaps())
                          .arg(state.fastGaps() == 1 ? QStringLiteral("mensaje") : QStringLiteral("mensajes"))
                          .arg(ReceivedMessage::milliseconds(state.fastestGap()));
        differences.push_back(made);
    }
}

} // namespace

// Looks at the union of the devices asked for and those that received a programming. With devices
// 7 and 5, and programmings at 5 and 9, device 5 is compared, 7 is missing and 9 is extra. A
// device neither asked for nor programmed adds nothing. The set removes duplicates and gives the
// ascending order.
std::vector<ProgramDifference> ProgramComparison::compare(const VerificationResult &expected,
                                                          const std::vector<int> &devices,
                                                          const std::map<int, VirtualDeviceState> &states)
{
    std::vector<int> wantedDevices = devices;
    std::sort(wantedDevices.begin(), wantedDevices.end());
    std::set<int> all(devices.begin(), devices.end());
    for (const auto &[device, state] : states) {
        if (state.programmings() > 0)
            all.insert(device);
    }
    std::vector<ProgramDifference> differences;
    for (int device : all) {
        const auto found = states.find(device);
        const bool programmed = found != states.end() && found->second.programmings() > 0;
        // binary_search() relies on the sort above; devices itself may come in any order.
        const bool wanted = std::binary_search(wantedDevices.begin(), wantedDevices.end(), device);
        ProgramDifference made;
        made.device = device;
        if (!programmed) {
            made.kind = ProgramDifference::Kind::MissingDevice;
            differences.push_back(made);
        } else if (!wanted) {
            made.kind = ProgramDifference::Kind::ExtraDevice;
            differences.push_back(made);
        } else {
            compareDevice(expected, device, found->second, differences);
        }
    }
    return differences;
}

std::set<int> ProgramComparison::differingDevices(const std::vector<ProgramDifference> &differences)
{
    std::set<int> devices;
    for (const ProgramDifference &difference : differences)
        devices.insert(difference.device);
    return devices;
}
