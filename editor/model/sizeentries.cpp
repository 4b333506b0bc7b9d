/*
 * Maps the size wizard's cost-type items to the stored cost types 1 to 4 and to the two visibility
 * flags of the dimension boxes. It also reads and shows maximum sizes in millimetres and builds
 * the summary and cost-type texts. Item ByVolume is stored as 3, PerMetre as 1, PerSquareMetre as
 * 2, and any other item as 4. The wizard and editing functions read only the boxes that a cost
 * type shows.
 */
#include "sizeentries.h"

#include "costtexts.h"
#include "records.h"

namespace SizeEntries {

qint32 costTypeOfItem(int item)
{
    switch (item) {
    case ByVolume:
        return 3;
    case PerMetre:
        return 1;
    case PerSquareMetre:
        return 2;
    // Each and any unknown item become cost type 4.
    default:
        return 4;
    }
}

std::optional<Visibility> visibilityOfItem(int item)
{
    switch (item) {
    case ByVolume:
    case PerSquareMetre:
        return Visibility{true, true};
    case PerMetre:
        return Visibility{false, true};
    case Each:
        return Visibility{false, false};
    default:
        // An unknown item gives no visibility here, while costTypeOfItem falls back to type 4.
        return std::nullopt;
    }
}

Visibility visibilityOfCostType(qint32 costType)
{
    switch (costType) {
    case 1:
        return {false, true};
    case 4:
        return {false, false};
    // Cost types 2, 3 and any unknown value show both boxes.
    default:
        return {true, true};
    }
}

std::optional<qint32> readMillimetres(const QString &text)
{
    const std::optional<qint32> mm = CostTexts::readMetres(text);
    // Negative values are refused, as is any text that readMetres rejects.
    if (!mm || *mm < 0)
        return std::nullopt;
    return mm;
}

QString maximumText(qint32 millimetres)
{
    // Zero and negative maxima give empty text.
    if (millimetres <= 0)
        return {};
    return CostTexts::metresText(millimetres);
}

TSizeInfo wizardSizeInfo(int item, const QString &width, const QString &length)
{
    // Unreadable or negative text becomes 0 here, not an error; e.g. a width of "-5" gives
    // MaxWidth 0.
    const auto mm = [](const QString &text) { return readMillimetres(text).value_or(0); };
    TSizeInfo info;
    info.CostType = costTypeOfItem(item);
    switch (item) {
    case ByVolume:
    case PerSquareMetre:
        info.MaxWidth = mm(width);
        info.MaxLength = mm(length);
        break;
    case PerMetre:
        info.MaxLength = mm(length);
        break;
    default:
        break;
    }
    return info;
}

std::optional<TSizeInfo> editedSizeInfo(qint32 costType, const QString &width,
                                        const QString &length, const TSizeInfo &shown,
                                        const QString &shownWidth, const QString &shownLength)
{
    const auto read = [](const QString &text, const QString &shownText,
                         qint32 shownValue) -> std::optional<qint32> {
        // A box whose text still equals what was shown keeps the stored millimetres exactly, even
        // when the shown text would not read back to them.
        if (text == shownText)
            return shownValue;
        return readMillimetres(text);
    };
    TSizeInfo info;
    info.CostType = costType;
    // Cost type 4 reads neither box, so unreadable text there does not empty the result.
    if (costType == 4)
        return info;
    const std::optional<qint32> len = read(length, shownLength, shown.MaxLength);
    if (!len)
        return std::nullopt;
    info.MaxLength = *len;
    // Type 1 reads only the length; types 2, 3 and any other value read the width too, and either
    // failed read empties the whole result.
    if (costType == 1)
        return info;
    const std::optional<qint32> wid = read(width, shownWidth, shown.MaxWidth);
    if (!wid)
        return std::nullopt;
    info.MaxWidth = *wid;
    return info;
}

std::optional<Summary> entrySummary(int item, const QString &width, const QString &length)
{
    const auto part = [](const char *label, const QString &text) {
        // An empty box drops its label too; e.g. an empty width and a length of "2" give "Maximum
        // sizes:  length 2".
        return text.isEmpty() ? QString() : QLatin1String(label) + text;
    };
    Summary s;
    s.maxSizeShown = true;
    s.maxSizeText = QStringLiteral("Maximum sizes: ");
    switch (item) {
    case ByVolume:
        s.costText = QStringLiteral("Calculate costs by volume");
        s.maxSizeText += part(" width ", width) + part(" length ", length);
        return s;
    case PerMetre:
        s.costText = QStringLiteral("Calculate costs per metre");
        s.maxSizeText += part(" length ", length);
        return s;
    case PerSquareMetre:
        s.costText = QStringLiteral("Calculate costs per square metre");
        s.maxSizeText += part(" width ", width) + part(" length ", length);
        return s;
    case Each:
        s.costText = QStringLiteral("Calculate costs per unit");
        s.maxSizeText.clear();
        s.maxSizeShown = false;
        return s;
    default:
        return std::nullopt;
    }
}

std::optional<Summary> sizeSummary(const TMatSize &size)
{
    const auto part = [](const char *label, qint32 mm) {
        return mm > 0 ? QLatin1String(label) + maximumText(mm) : QString();
    };
    Summary s;
    s.maxSizeShown = true;
    // This summary puts length before width, the reverse of entrySummary, and leaves out maxima of
    // 0 or less.
    s.maxSizeText = QStringLiteral("Maximum sizes: ") + part(" length ", size.MaxLength);
    switch (size.CostType) {
    case 1:
        s.costText = QStringLiteral("Calculate costs per metre");
        return s;
    case 2:
        s.costText = QStringLiteral("Calculate costs per square metre");
        s.maxSizeText += part(" width ", size.MaxWidth);
        return s;
    case 3:
        s.costText = QStringLiteral("Calculate costs by volume");
        s.maxSizeText += part(" width ", size.MaxWidth);
        return s;
    case 4:
        s.costText = QStringLiteral("Calculate costs per unit");
        s.maxSizeText.clear();
        s.maxSizeShown = false;
        return s;
    default:
        // An unknown cost type gives no summary, while costTypeText names it as each.
        return std::nullopt;
    }
}

QString costTypeText(qint32 costType)
{
    switch (costType) {
    case 1:
        return QStringLiteral("CostType per metre");
    case 2:
        return QStringLiteral("CostType per square metre");
    case 3:
        return QStringLiteral("CostType per cubic metre");
    default:
        return QStringLiteral("CostType each");
    }
}

} // namespace SizeEntries
