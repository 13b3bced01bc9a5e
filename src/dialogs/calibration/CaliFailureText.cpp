#include "calibration/CaliFailureText.h"

#include "tqcommon/ResultCodes.h"

namespace {

QString Hex(int32_t result) { return QString::number(uint32_t(result), 16).toUpper().rightJustified(8, QLatin1Char('0')); }

} // namespace

QString CCaliFailureText::Reason(int32_t result, bool module, bool read)
{
    if (read) {
        switch (result) {
        case hvn::E_REPLY_REJECTED:
            // The card answers that it holds no coefficients there.
            return module ? tr("No calibration data on the module.") : tr("No calibration data on the receiving card.");
        case hvn::E_CHECK_FAILED:
        case E_FAIL:
            // A module read ends so when its rows still fail their checks
            // after the repeats: a module that never took coefficients
            // gives them so, and so do answers lost or garbled on the line; the
            // program cannot tell the two apart.
            if (module)
                return tr("The calibration data read from the module keeps failing its checks: the module holds no "
                          "valid data, or its answers are lost or damaged on the way.");
            if (result == hvn::E_CHECK_FAILED)
                return tr("The calibration data read from the cabinet fails its check.");
            // A cabinet read ends so when reads of it stayed unanswered
            // through their repeats while the card itself still answers (a
            // card that does not is told so).
            return tr("The receiving card leaves reads unanswered: requests or answers are lost on the way, or "
                      "the answers come too late.");
        default:
            break;
        }
    } else {
        switch (result) {
        case hvn::E_BAD_MAGIC:
            return tr("The file is cut short or damaged: its coefficients do not load.");
        case hvn::E_FILE_OPEN:
            return tr("The file cannot be opened.");
        case hvn::E_COEF_NOT_HELD:
            return tr("The file is not of the size of its cabinet or module: nothing was written.");
        case hvn::E_AREA_WIDTH:
            return tr("The file gives a size no receiving card or module can have: nothing was written.");
        case hvn::E_CHECK_FAILED:
            // The card, or each module written, was read back after the
            // write: rows of it still differ from the file after they were
            // sent again.
            if (!module)
                return tr("The receiving card does not hold the file: rows of it read back different, also after "
                          "they were sent again.");
            return tr("The module does not hold the file: rows of it read back different, also after the file "
                      "was sent again.");
        default:
            break;
        }
    }
    switch (result) {
    case hvn::E_NO_MODULE_INFO:
    case hvn::E_NO_USABLE_MODULE:
        return tr("The receiving card reports no such module.");
    case hvn::E_NO_RECEIVER:
        return tr("The receiving card is no longer in the card list.");
    case hvn::E_REPLY_TIMEOUT:
    case hvn::E_REPLY_INCOMPLETE:
    case hvn::E_REPLY_MISMATCH:
    case hvn::E_NO_ANSWER:
    case hvn::E_CARD_NOT_FINISHED:
        return tr("The receiving card does not answer.");
    case hvn::E_NO_PRC_ANSWER:
        return tr("The processor does not answer.");
    case hvn::E_SENDER_NOT_RUNNING:
        return tr("The network adapter of the receiving cards is gone or cannot be used.");
    default:
        return tr("Error code 0x%1.").arg(Hex(result));
    }
}

QString CCaliFailureText::AreaNotTheTargets(bool module, int fileWidth, int fileHeight, int width, int height)
{
    const QString text = module ? tr("The file holds %1 x %2 pixels, the module %3 x %4: nothing was written to "
                                     "the receiving card's modules.")
                                : tr("The file holds %1 x %2 pixels, the cabinet %3 x %4: nothing was written to it.");
    return text.arg(fileWidth).arg(fileHeight).arg(width).arg(height);
}

QString CCaliFailureText::AreaNoCardHas(int fileWidth, int fileHeight)
{
    return tr("The file gives %1 x %2 pixels, a size no receiving card or module can have: nothing was written.")
        .arg(fileWidth)
        .arg(fileHeight);
}

QString CCaliFailureText::OtherModuleAreaRefused()
{
    return tr("The file of another module of this receiving card is not of its module's size: nothing was written "
              "to the card's modules.");
}

QString CCaliFailureText::SerialNotAFileName()
{
    return tr("The serial number cannot be used as a file name.");
}

QString CCaliFailureText::UnreadableLabel(const QString& fileName)
{
    return tr("Cannot be read: %1").arg(fileName);
}

QString CCaliFailureText::UnreadableTip(const QString& path)
{
    return tr("%1 cannot be read: it cannot be opened, or it is no calibration file or is damaged.").arg(path);
}
