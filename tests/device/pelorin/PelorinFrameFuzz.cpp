// Fuzz entry: untrusted bytes as a stream of Pelorin request frames (what a
// processor reads) and of link frames (what the host reads), the pieces of
// the link frames joined, and every joined or raw payload decoded as answers.
#include "wire/PelorinFrame.h"
#include "pelorin/PelorinMessage.h"
#include "wire/PelorinPieceJoiner.h"

#include "pelorin/proto/DetectAnswer.pb.h"
#include "pelorin/proto/ResponseFrame.pb.h"


namespace {
// The same bytes go through three message types in turn; the results are dropped, since only a
// crash or sanitizer report matters here.
void DecodeAll(const uint8_t* data, size_t size)
{
    ResponseFrame::CSyncResponse sync;
    DetectAnswer::AnswerDetectRcvInfo rcv;
    ResponseFrame::CReceiverChange change;
    pelorin::DecodeAnswer(data, size, sync, "fuzz");
    pelorin::DecodeAnswer(data, size, rcv, "fuzz");
    pelorin::DecodeAnswer(data, size, change, "fuzz");
}

// View needs pieceCount, pieceIndex, payload and payloadLength; a null joiner would leave the walk
// parsing only.
template <typename View, typename Parse>
void WalkStream(const uint8_t* data, size_t size, Parse parse, CPelorinPieceJoiner* joiner)
{
    size_t pos = 0;
    // Each pass that goes on moves pos by at least 1; guard also caps one input at 100000 parses.
    for (int guard = 0; pos < size && guard < 100000; ++guard) {
        View view;
        size_t used = 0;
        const pelorin::EFrameParse r = parse(data + pos, size - pos, view, used);
        if (r == pelorin::EFrameParse::Truncated)
            break;
        if (r == pelorin::EFrameParse::Ok && joiner) {
            if (joiner->Add(view.pieceCount, view.pieceIndex, view.payload, view.payloadLength) ==
                CPelorinPieceJoiner::EStep::Complete)
                DecodeAll(joiner->Message().data(), joiner->Message().size());
        }
        // A refused frame that reports its length is stepped over whole, so a bad checksum on 33
        // bytes moves pos by 33. TooLong, or a length of 0, moves it by 1 to search for the next
        // frame start.
        pos += (used > 0 && r != pelorin::EFrameParse::TooLong) ? used : 1;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CPelorinPieceJoiner requestJoiner(1 << 20);
    // Lifts the piece fields out of the request's head, giving WalkStream the flat names it reads.
    struct RequestAsLink {
        uint16_t pieceCount = 0, pieceIndex = 0;
        const uint8_t* payload = nullptr;
        size_t payloadLength = 0;
    };
    WalkStream<RequestAsLink>(
        data, size,
        [](const uint8_t* d, size_t n, RequestAsLink& v, size_t& used) {
            pelorin::SPelorinRequestView req;
            const auto r = pelorin::ParseRequestFrame(d, n, req, used);
            v.pieceCount = req.head.pieceCount;
            v.pieceIndex = req.head.pieceIndex;
            v.payload = req.payload;
            v.payloadLength = req.payloadLength;
            return r;
        },
        &requestJoiner);

    // A fresh joiner keeps a half-joined request message out of the link walk.
    CPelorinPieceJoiner joiner(1 << 20);
    WalkStream<pelorin::SPelorinLinkFrame>(data, size, pelorin::ParseLinkFrame, &joiner);
    // Raw input reaches the decoders without needing a valid frame checksum.
    DecodeAll(data, size);
    return 0;
}
