import QtQuick 2.12
import "VChatLogic.js" as Logic

// The sender's avatar: in a group a click opens a chat with the sender where the
// group allows it, otherwise the sender's card.
VUserLogo {
    id: receiveLogo

    // The message view's row that shows this message (set by whoever makes this).
    property var row: null
    // The row's message item; an empty stand-in outside a row.
    property var msg: Logic.rowMessage(row)

    source: msg.icon
    champflag: msg.champflag
    cardAccount: msg.fromuser

    onLogoClicked: {
        cardOffersChat = contactsManager.mayChatWith(msg.fromuser)
        // In a group the message's own group decides whether its sender may be chatted
        // with alone, whatever conversation is open by now. The own account (a message
        // of another of its devices) is nobody's peer: its card shows.
        if (msg.totype === 1 && cardOffersChat) {
            if (groupManager.mayChatPrivately(msg.touser, msg.fromuser))
                vGlobal.openChatWithNameAndIcon(msg.fromuser, false, msg.name, msg.icon)
            else
                vGlobal.banSingleChat()
            return
        }
        // The rest of the card is read when it is asked for, not for every message shown.
        cardName = msg.name
        cardIcon = msg.icon
        cardGroup = msg.totype === 1 ? msg.touser : ""
        cardSummary = vGlobal.getSummaryByAccount(msg.fromuser)
        cardUid = vGlobal.getUseridByAccount(msg.fromuser)
        showCard(x, y)
    }
}
