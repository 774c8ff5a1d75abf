<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>VTr</name>
    <message>
        <source>New group administrator(s) was added successfully</source>
        <translation>已成功新增群組管理員</translation>
    </message>
    <message>
        <source>Add friend</source>
        <translation>加入好友</translation>
    </message>
    <message>
        <source>Add manager(s)</source>
        <translation>新增管理員</translation>
    </message>
    <message>
        <source>Add group managers failed</source>
        <translation>新增群組管理員失敗</translation>
    </message>
    <message>
        <source>Add group members failed</source>
        <translation>新增群組成員失敗</translation>
    </message>
    <message>
        <source>Add Group Chat</source>
        <translation>建立群組</translation>
    </message>
    <message>
        <source>Add members</source>
        <translation>新增成員</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>所有檔案</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>應用程式</translation>
    </message>
    <message>
        <source>@ all</source>
        <translation>@ 所有人</translation>
    </message>
    <message>
        <source>@ me</source>
        <translation>@ 我</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>語音</translation>
    </message>
    <message>
        <source>Auto move to top</source>
        <translation>自動置頂</translation>
    </message>
    <message>
        <source>Total silence</source>
        <translation>全員禁言</translation>
    </message>
    <message>
        <source>Ban anyone join</source>
        <translation>禁止任何人加入</translation>
    </message>
    <message>
        <source>This group has banned sending pictures</source>
        <translation>本群組已禁止傳送圖片</translation>
    </message>
    <message>
        <source>Ban sending pictures</source>
        <translation>禁止傳送圖片</translation>
    </message>
    <message>
        <source>Ban sending urls</source>
        <translation>禁止傳送連結</translation>
    </message>
    <message>
        <source>Ban members chat separately</source>
        <translation>禁止成員私聊</translation>
    </message>
    <message>
        <source>This group has been set to ban members chat separately</source>
        <translation>本群組已設定禁止成員私聊</translation>
    </message>
    <message>
        <source>This group has banned speech</source>
        <translation>本群組已全員禁言</translation>
    </message>
    <message>
        <source>You have been banned</source>
        <translation>你已被禁言</translation>
    </message>
    <message>
        <source>This group has banned sending urls</source>
        <translation>本群組已禁止傳送連結</translation>
    </message>
    <message>
        <source>Block User</source>
        <translation>加入黑名單</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>聊天</translation>
    </message>
    <message>
        <source>Please check network connection</source>
        <translation>請檢查網路連線</translation>
    </message>
    <message>
        <source>Child Group</source>
        <translation>子群組</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>請選擇一個檔案</translation>
    </message>
    <message>
        <source>Please choose a image</source>
        <translation>請選擇一張圖片</translation>
    </message>
    <message>
        <source>Choose File</source>
        <translation>選擇檔案</translation>
    </message>
    <message>
        <source>Your join request was rejected</source>
        <translation>你的加入申請已被拒絕</translation>
    </message>
    <message>
        <source>Code enter group</source>
        <translation>代碼入群</translation>
    </message>
    <message>
        <source>Code error</source>
        <translation>代碼錯誤</translation>
    </message>
    <message>
        <source>Code expired</source>
        <translation>代碼已過期</translation>
    </message>
    <message>
        <source>Invite join only</source>
        <translation>僅限邀請加入</translation>
    </message>
    <message>
        <source>Collect more</source>
        <translation>收合</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>通訊錄</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>複製</translation>
    </message>
    <message>
        <source>Group chat create failed</source>
        <translation>群組建立失敗</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪下</translation>
    </message>
    <message>
        <source>Data editing</source>
        <translation>編輯資料</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Delete and exit</source>
        <translation>刪除並退出</translation>
    </message>
    <message>
        <source>Delete manager(s)</source>
        <translation>刪除管理員</translation>
    </message>
    <message>
        <source>Delete group managers failed</source>
        <translation>刪除群組管理員失敗</translation>
    </message>
    <message>
        <source>Delete group members failed</source>
        <translation>刪除群組成員失敗</translation>
    </message>
    <message>
        <source>Delete member(s)</source>
        <translation>刪除成員</translation>
    </message>
    <message>
        <source>Delete chat</source>
        <translation>刪除聊天</translation>
    </message>
    <message>
        <source>Desktop notification</source>
        <translation>桌面通知</translation>
    </message>
    <message>
        <source>Disband</source>
        <translation>解散</translation>
    </message>
    <message>
        <source>Group disbanded</source>
        <translation>群組已解散</translation>
    </message>
    <message>
        <source>current group had been disbanded by the owner</source>
        <translation>目前的群組已被群主解散</translation>
    </message>
    <message>
        <source>Disband faild</source>
        <translation>解散失敗</translation>
    </message>
    <message>
        <source>Disband group was Faild</source>
        <translation>解散群組失敗</translation>
    </message>
    <message>
        <source>Disband group</source>
        <translation>解散群組</translation>
    </message>
    <message>
        <source>Message will no longer be received after disband, and the chat history, pictures, and files of this group will also be deleted</source>
        <translation>解散後將不再接收此群組的訊息，本群組的聊天記錄、圖片和檔案也將一併刪除</translation>
    </message>
    <message>
        <source>Disband successed</source>
        <translation>解散成功</translation>
    </message>
    <message>
        <source>Disband group was successfully</source>
        <translation>已成功解散群組</translation>
    </message>
    <message>
        <source>Don't disturb</source>
        <translation>訊息免打擾</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下載</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>下載失敗</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>下載中...</translation>
    </message>
    <message>
        <source>Download App</source>
        <translation>下載App</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>草稿</translation>
    </message>
    <message>
        <source>Drop it in this area to paste or send</source>
        <translation>拖曳到此區域即可貼上或傳送</translation>
    </message>
    <message>
        <source>Drop it in this area to send</source>
        <translation>拖曳到此區域即可傳送</translation>
    </message>
    <message>
        <source>Emoticon</source>
        <translation>表情貼圖</translation>
    </message>
    <message>
        <source>A nickname in the group cannot be empty</source>
        <translation>群組暱稱不能為空</translation>
    </message>
    <message>
        <source>Good afternoon, take a look at the currency dynamics!</source>
        <translation>午安，來看看幣圈動態吧！</translation>
    </message>
    <message>
        <source>Good evening, get off work and get to know the currency!</source>
        <translation>晚安，下班後來了解一下幣圈吧！</translation>
    </message>
    <message>
        <source>In the middle of the night, take a good rest and wait for the bull market!</source>
        <translation>夜深了，好好休息，等待牛市吧！</translation>
    </message>
    <message>
        <source>Good morning, a good day starts at the Tesmo circle!</source>
        <translation>早安，美好的一天從Tesmo圈開始！</translation>
    </message>
    <message>
        <source>Enter code to join group chat</source>
        <translation>輸入代碼加入群組</translation>
    </message>
    <message>
        <source>You entered is too long</source>
        <translation>你輸入的內容過長</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Exit Faild</source>
        <translation>退出失敗</translation>
    </message>
    <message>
        <source>Exit group was Faild</source>
        <translation>退出群組失敗</translation>
    </message>
    <message>
        <source>Exit group chat</source>
        <translation>退出群組</translation>
    </message>
    <message>
        <source>Exit the group chat will no longer receive messages from it</source>
        <translation>退出群組後將不再接收此群組的訊息</translation>
    </message>
    <message>
        <source>Exit Successed</source>
        <translation>退出成功</translation>
    </message>
    <message>
        <source>Exit group was successfully</source>
        <translation>已成功退出群組</translation>
    </message>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>File save failed</source>
        <translation>檔案儲存失敗</translation>
    </message>
    <message>
        <source>File save finished</source>
        <translation>檔案儲存完成</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>完 成</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>轉傳</translation>
    </message>
    <message>
        <source>Function is developing</source>
        <translation>功能開發中</translation>
    </message>
    <message>
        <source>Function is developing, please try on next version</source>
        <translation>功能開發中，請在下個版本中體驗</translation>
    </message>
    <message>
        <source>The above child groups can see the main group messages</source>
        <translation>以上子群組可以看到主群組的訊息</translation>
    </message>
    <message>
        <source>Click Finished to unbind with the main group</source>
        <translation>點選「完成」即可與主群組解除綁定</translation>
    </message>
    <message>
        <source>Group code</source>
        <translation>群組代碼</translation>
    </message>
    <message>
        <source>Group owner</source>
        <translation>群主</translation>
    </message>
    <message>
        <source>Groups in Common</source>
        <translation>共同群組</translation>
    </message>
    <message>
        <source>Image files</source>
        <translation>圖片檔案</translation>
    </message>
    <message>
        <source>Information modify failed</source>
        <translation>資料修改失敗</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>簡介</translation>
    </message>
    <message>
        <source>Language and text</source>
        <translation>語言與文字</translation>
    </message>
    <message>
        <source>This group manager is lazy and leaves nothing...</source>
        <translation>群主很懶，什麼都沒有留下...</translation>
    </message>
    <message>
        <source>no intro</source>
        <translation>尚無簡介</translation>
    </message>
    <message>
        <source>Load more</source>
        <translation>載入更多</translation>
    </message>
    <message>
        <source>Local upload</source>
        <translation>本機上傳</translation>
    </message>
    <message>
        <source>Main group</source>
        <translation>主群組</translation>
    </message>
    <message>
        <source>Managers</source>
        <translation>管理員</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>成員</translation>
    </message>
    <message>
        <source>members</source>
        <translation>人</translation>
    </message>
    <message>
        <source>Message tone</source>
        <translation>訊息提示音</translation>
    </message>
    <message>
        <source>Message too long</source>
        <translation>訊息過長</translation>
    </message>
    <message>
        <source>The text you entered is too long to send</source>
        <translation>你輸入的內容過長，無法傳送</translation>
    </message>
    <message>
        <source>Mobile Scan
QR code download</source>
        <translation>手機掃描
QR Code 下載</translation>
    </message>
    <message>
        <source> (Myself)</source>
        <translation> (我)</translation>
    </message>
    <message>
        <source>Nick</source>
        <translation>暱稱</translation>
    </message>
    <message>
        <source>My nick in group</source>
        <translation>我在本群組的暱稱</translation>
    </message>
    <message>
        <source>No more messages</source>
        <translation>沒有更多訊息了</translation>
    </message>
    <message>
        <source>No search result</source>
        <translation>沒有搜尋結果</translation>
    </message>
    <message>
        <source>Not group member</source>
        <translation>非群組成員</translation>
    </message>
    <message>
        <source>The group has disbanded, or you have been removed from the group</source>
        <translation>該群組已解散，或你已被移出該群組</translation>
    </message>
    <message>
        <source>You are no longer a member of this group</source>
        <translation>你已不是該群組的成員</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>通知</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>Open failed</source>
        <translation>開啟失敗</translation>
    </message>
    <message>
        <source>File is not exists</source>
        <translation>檔案不存在</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>開啟資料夾</translation>
    </message>
    <message>
        <source>Failed to open group Settings, please try again later</source>
        <translation>開啟群組設定失敗，請稍後再試</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼上</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Phone screenshot prompt</source>
        <translation>手機截圖提示</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>圖片</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Quick to invite</source>
        <translation>一鍵邀請</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>價格</translation>
    </message>
    <message>
        <source>High</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>Vol</source>
        <translation>成交量</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>行情</translation>
    </message>
    <message>
        <source>More</source>
        <translation>更多</translation>
    </message>
    <message>
        <source>Select up to %1 contacts and groups</source>
        <translation>最多選擇%1個聯絡人和群組</translation>
    </message>
    <message>
        <source>Reach the upper limit</source>
        <translation>已達上限</translation>
    </message>
    <message>
        <source>Recall</source>
        <translation>收回</translation>
    </message>
    <message>
        <source>Recall failed</source>
        <translation>收回失敗</translation>
    </message>
    <message>
        <source>Receive main group message</source>
        <translation>接收主群組訊息</translation>
    </message>
    <message>
        <source>Tesmo Chat red envelope</source>
        <translation>TesmoChat紅包</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Refresh retry</source>
        <translation>重新整理</translation>
    </message>
    <message>
        <source>Unbind faild</source>
        <translation>解除綁定失敗</translation>
    </message>
    <message>
        <source>Unbind to the main group failed</source>
        <translation>與主群組解除綁定失敗</translation>
    </message>
    <message>
        <source>Unbind successed</source>
        <translation>解除綁定成功</translation>
    </message>
    <message>
        <source>Unbind to the main group successed</source>
        <translation>已成功與主群組解除綁定</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>備註</translation>
    </message>
    <message>
        <source>The group administrator(s) was removed successfully</source>
        <translation>已成功移除群組管理員</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Retry download</source>
        <translation>重新下載</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>另存新檔...</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
    <message>
        <source>Search phone number or Tesmo Chat ID</source>
        <translation>搜尋手機號碼或TesmoChat帳號</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>傳送</translation>
    </message>
    <message>
        <source>Send File(s)</source>
        <translation>傳送檔案</translation>
    </message>
    <message>
        <source>Send message</source>
        <translation>傳送訊息</translation>
    </message>
    <message>
        <source>%1 to send, %2 to wrap.</source>
        <translation>%1 傳送，%2 換行</translation>
    </message>
    <message>
        <source>Setting Successed</source>
        <translation>設定成功</translation>
    </message>
    <message>
        <source>Setting failed</source>
        <translation>設定失敗</translation>
    </message>
    <message>
        <source>Someone @ me</source>
        <translation>有人@我</translation>
    </message>
    <message>
        <source>%1 recalled a message</source>
        <translation>%1 收回了一則訊息</translation>
    </message>
    <message>
        <source>Start download</source>
        <translation>開始下載</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Switch language</source>
        <translation>切換語言</translation>
    </message>
    <message>
        <source>Sync to</source>
        <translation>同步到</translation>
    </message>
    <message>
        <source>System Settings</source>
        <translation>系統設定</translation>
    </message>
    <message>
        <source>Tesmo Chat</source>
        <translation>TesmoChat</translation>
    </message>
    <message>
        <source>Tesmo Chat Contacts</source>
        <translation>TesmoChat聯絡人</translation>
    </message>
    <message>
        <source>Tesmo Chat Groups</source>
        <translation>我的群組</translation>
    </message>
    <message>
        <source>Time left</source>
        <translation>剩餘時間</translation>
    </message>
    <message>
        <source>It's too deserted, so invite your friends to be noisy!</source>
        <translation>這裡太冷清了，快邀請好友來熱鬧一下吧！</translation>
    </message>
    <message>
        <source>Transfer group</source>
        <translation>轉讓群組</translation>
    </message>
    <message>
        <source>Transfer group failed</source>
        <translation>轉讓群組失敗</translation>
    </message>
    <message>
        <source>Transfer Successed</source>
        <translation>轉讓成功</translation>
    </message>
    <message>
        <source>Transfer group was successfully</source>
        <translation>已成功轉讓群組</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>翻譯</translation>
    </message>
    <message>
        <source>Tesmo Chat ID: </source>
        <translation>TesmoChat帳號: </translation>
    </message>
    <message>
        <source>Unable to transfer</source>
        <translation>無法轉讓</translation>
    </message>
    <message>
        <source>No contact is available for transfer</source>
        <translation>沒有可轉讓的聯絡人</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>解 綁</translation>
    </message>
    <message>
        <source>Under construction, please look forward to...</source>
        <translation>建置中，敬請期待...</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Update successed</source>
        <translation>更新成功</translation>
    </message>
    <message>
        <source>user information update successed</source>
        <translation>使用者資料更新成功</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>影片</translation>
    </message>
    <message>
        <source>No web site is set for this server</source>
        <translation>此伺服器未設定官方網站</translation>
    </message>
    <message>
        <source>Without the permission</source>
        <translation>沒有權限</translation>
    </message>
    <message>
        <source>You have not opened this permission</source>
        <translation>你尚未開通此權限</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>昨天</translation>
    </message>
    <message>
        <source>You have recall a message</source>
        <translation>你收回了一則訊息</translation>
    </message>
    <message>
        <source>Select up to %1 managers this time</source>
        <translation>本次最多選擇%1個管理員</translation>
    </message>
    <message>
        <source>Members: %1</source>
        <translation>成員：%1</translation>
    </message>
    <message>
        <source>Disband: %1</source>
        <translation>解散：%1</translation>
    </message>
    <message>
        <source>Not group member: %1</source>
        <translation>非群組成員：%1</translation>
    </message>
    <message>
        <source>%1 has banned speech</source>
        <translation>%1已全員禁言</translation>
    </message>
    <message>
        <source>You have been banned in %1</source>
        <translation>你已在%1被禁言</translation>
    </message>
    <message>
        <source>%1 member(s) select</source>
        <translation>已選擇%1個成員</translation>
    </message>
</context>
<context>
    <name>VCountriesAndRegionsModel</name>
    <message>
        <source>Angola</source>
        <translation>安哥拉</translation>
    </message>
    <message>
        <source>Afghanistan</source>
        <translation>阿富汗</translation>
    </message>
    <message>
        <source>Albania</source>
        <translation>阿爾巴尼亞</translation>
    </message>
    <message>
        <source>Algeria</source>
        <translation>阿爾及利亞</translation>
    </message>
    <message>
        <source>Andorra</source>
        <translation>安道爾</translation>
    </message>
    <message>
        <source>Anguilla</source>
        <translation>安圭拉</translation>
    </message>
    <message>
        <source>Antigua and Barbuda</source>
        <translation>安地卡及巴布達</translation>
    </message>
    <message>
        <source>Argentina</source>
        <translation>阿根廷</translation>
    </message>
    <message>
        <source>Armenia</source>
        <translation>亞美尼亞</translation>
    </message>
    <message>
        <source>Ascension</source>
        <translation>阿森松島</translation>
    </message>
    <message>
        <source>Australia</source>
        <translation>澳洲</translation>
    </message>
    <message>
        <source>Austria</source>
        <translation>奧地利</translation>
    </message>
    <message>
        <source>Azerbaijan</source>
        <translation>亞塞拜然</translation>
    </message>
    <message>
        <source>Bahamas</source>
        <translation>巴哈馬</translation>
    </message>
    <message>
        <source>Bahrain</source>
        <translation>巴林</translation>
    </message>
    <message>
        <source>Bangladesh</source>
        <translation>孟加拉</translation>
    </message>
    <message>
        <source>Barbados</source>
        <translation>巴貝多</translation>
    </message>
    <message>
        <source>Belarus</source>
        <translation>白俄羅斯</translation>
    </message>
    <message>
        <source>Belgium</source>
        <translation>比利時</translation>
    </message>
    <message>
        <source>Belize</source>
        <translation>貝里斯</translation>
    </message>
    <message>
        <source>Benin</source>
        <translation>貝南</translation>
    </message>
    <message>
        <source>Bermuda Is.</source>
        <translation>百慕達群島</translation>
    </message>
    <message>
        <source>Bolivia</source>
        <translation>玻利維亞</translation>
    </message>
    <message>
        <source>Botswana</source>
        <translation>波札那</translation>
    </message>
    <message>
        <source>Brazil</source>
        <translation>巴西</translation>
    </message>
    <message>
        <source>Brunei</source>
        <translation>汶萊</translation>
    </message>
    <message>
        <source>Bulgaria</source>
        <translation>保加利亞</translation>
    </message>
    <message>
        <source>Burkina-faso</source>
        <translation>布吉納法索</translation>
    </message>
    <message>
        <source>Burma</source>
        <translation>緬甸</translation>
    </message>
    <message>
        <source>Burundi</source>
        <translation>蒲隆地</translation>
    </message>
    <message>
        <source>Cameroon</source>
        <translation>喀麥隆</translation>
    </message>
    <message>
        <source>Canada</source>
        <translation>加拿大</translation>
    </message>
    <message>
        <source>Cayman Is.</source>
        <translation>開曼群島</translation>
    </message>
    <message>
        <source>Central African Republic</source>
        <translation>中非共和國</translation>
    </message>
    <message>
        <source>Chad</source>
        <translation>查德</translation>
    </message>
    <message>
        <source>Chile</source>
        <translation>智利</translation>
    </message>
    <message>
        <source>China</source>
        <translation>中國</translation>
    </message>
    <message>
        <source>Colombia</source>
        <translation>哥倫比亞</translation>
    </message>
    <message>
        <source>Congo</source>
        <translation>剛果</translation>
    </message>
    <message>
        <source>Cook Is.</source>
        <translation>庫克群島</translation>
    </message>
    <message>
        <source>Costa Rica</source>
        <translation>哥斯大黎加</translation>
    </message>
    <message>
        <source>Cuba</source>
        <translation>古巴</translation>
    </message>
    <message>
        <source>Cyprus</source>
        <translation>賽普勒斯</translation>
    </message>
    <message>
        <source>Czech Republic</source>
        <translation>捷克</translation>
    </message>
    <message>
        <source>Denmark</source>
        <translation>丹麥</translation>
    </message>
    <message>
        <source>Djibouti</source>
        <translation>吉布地</translation>
    </message>
    <message>
        <source>Dominica Rep.</source>
        <translation>多明尼加共和國</translation>
    </message>
    <message>
        <source>Ecuador</source>
        <translation>厄瓜多</translation>
    </message>
    <message>
        <source>Egypt</source>
        <translation>埃及</translation>
    </message>
    <message>
        <source>EISalvador</source>
        <translation>薩爾瓦多</translation>
    </message>
    <message>
        <source>Estonia</source>
        <translation>愛沙尼亞</translation>
    </message>
    <message>
        <source>Ethiopia</source>
        <translation>衣索比亞</translation>
    </message>
    <message>
        <source>Fiji</source>
        <translation>斐濟</translation>
    </message>
    <message>
        <source>Finland</source>
        <translation>芬蘭</translation>
    </message>
    <message>
        <source>France</source>
        <translation>法國</translation>
    </message>
    <message>
        <source>French Guiana</source>
        <translation>法屬圭亞那</translation>
    </message>
    <message>
        <source>Gabon</source>
        <translation>加彭</translation>
    </message>
    <message>
        <source>Gambia</source>
        <translation>甘比亞</translation>
    </message>
    <message>
        <source>Georgia</source>
        <translation>喬治亞</translation>
    </message>
    <message>
        <source>Germany</source>
        <translation>德國</translation>
    </message>
    <message>
        <source>Ghana</source>
        <translation>迦納</translation>
    </message>
    <message>
        <source>Gibraltar</source>
        <translation>直布羅陀</translation>
    </message>
    <message>
        <source>Greece</source>
        <translation>希臘</translation>
    </message>
    <message>
        <source>Grenada</source>
        <translation>格瑞那達</translation>
    </message>
    <message>
        <source>Guam</source>
        <translation>關島</translation>
    </message>
    <message>
        <source>Guatemala</source>
        <translation>瓜地馬拉</translation>
    </message>
    <message>
        <source>Guinea</source>
        <translation>幾內亞</translation>
    </message>
    <message>
        <source>Guyana</source>
        <translation>蓋亞那</translation>
    </message>
    <message>
        <source>Haiti</source>
        <translation>海地</translation>
    </message>
    <message>
        <source>Honduras</source>
        <translation>宏都拉斯</translation>
    </message>
    <message>
        <source>Hongkong, China</source>
        <translation>中國香港</translation>
    </message>
    <message>
        <source>Hungary</source>
        <translation>匈牙利</translation>
    </message>
    <message>
        <source>Iceland</source>
        <translation>冰島</translation>
    </message>
    <message>
        <source>India</source>
        <translation>印度</translation>
    </message>
    <message>
        <source>Indonesia</source>
        <translation>印尼</translation>
    </message>
    <message>
        <source>Iran</source>
        <translation>伊朗</translation>
    </message>
    <message>
        <source>Iraq</source>
        <translation>伊拉克</translation>
    </message>
    <message>
        <source>Ireland</source>
        <translation>愛爾蘭</translation>
    </message>
    <message>
        <source>Israel</source>
        <translation>以色列</translation>
    </message>
    <message>
        <source>Italy</source>
        <translation>義大利</translation>
    </message>
    <message>
        <source>IvoryCoast</source>
        <translation>象牙海岸</translation>
    </message>
    <message>
        <source>Jamaica</source>
        <translation>牙買加</translation>
    </message>
    <message>
        <source>Japan</source>
        <translation>日本</translation>
    </message>
    <message>
        <source>Jordan</source>
        <translation>約旦</translation>
    </message>
    <message>
        <source>Kampuchea(Cambodia)</source>
        <translation>柬埔寨</translation>
    </message>
    <message>
        <source>Kazakstan</source>
        <translation>哈薩克</translation>
    </message>
    <message>
        <source>Kenya</source>
        <translation>肯亞</translation>
    </message>
    <message>
        <source>Korea</source>
        <translation>韓國</translation>
    </message>
    <message>
        <source>Kuwait</source>
        <translation>科威特</translation>
    </message>
    <message>
        <source>Kyrgyzstan</source>
        <translation>吉爾吉斯</translation>
    </message>
    <message>
        <source>Laos</source>
        <translation>寮國</translation>
    </message>
    <message>
        <source>Latvia</source>
        <translation>拉脫維亞</translation>
    </message>
    <message>
        <source>Lebanon</source>
        <translation>黎巴嫩</translation>
    </message>
    <message>
        <source>Lesotho</source>
        <translation>賴索托</translation>
    </message>
    <message>
        <source>Liberia</source>
        <translation>賴比瑞亞</translation>
    </message>
    <message>
        <source>Libya</source>
        <translation>利比亞</translation>
    </message>
    <message>
        <source>Liechtenstein</source>
        <translation>列支敦斯登</translation>
    </message>
    <message>
        <source>Lithuania</source>
        <translation>立陶宛</translation>
    </message>
    <message>
        <source>Luxembourg</source>
        <translation>盧森堡</translation>
    </message>
    <message>
        <source>Macao, China</source>
        <translation>中國澳門</translation>
    </message>
    <message>
        <source>Madagascar</source>
        <translation>馬達加斯加</translation>
    </message>
    <message>
        <source>Malawi</source>
        <translation>馬拉威</translation>
    </message>
    <message>
        <source>Malaysia</source>
        <translation>馬來西亞</translation>
    </message>
    <message>
        <source>Maldives</source>
        <translation>馬爾地夫</translation>
    </message>
    <message>
        <source>Mali</source>
        <translation>馬利</translation>
    </message>
    <message>
        <source>Malta</source>
        <translation>馬爾他</translation>
    </message>
    <message>
        <source>Mariana Is.</source>
        <translation>馬里亞納群島</translation>
    </message>
    <message>
        <source>Martinique</source>
        <translation>馬丁尼克</translation>
    </message>
    <message>
        <source>Mauritius</source>
        <translation>模里西斯</translation>
    </message>
    <message>
        <source>Mexico</source>
        <translation>墨西哥</translation>
    </message>
    <message>
        <source>Moldova, Republic of</source>
        <translation>摩爾多瓦</translation>
    </message>
    <message>
        <source>Monaco</source>
        <translation>摩納哥</translation>
    </message>
    <message>
        <source>Mongolia</source>
        <translation>蒙古</translation>
    </message>
    <message>
        <source>Montserrat Is.</source>
        <translation>蒙哲臘</translation>
    </message>
    <message>
        <source>Morocco</source>
        <translation>摩洛哥</translation>
    </message>
    <message>
        <source>Mozambique</source>
        <translation>莫三比克</translation>
    </message>
    <message>
        <source>Namibia</source>
        <translation>納米比亞</translation>
    </message>
    <message>
        <source>Nauru</source>
        <translation>諾魯</translation>
    </message>
    <message>
        <source>Nepal</source>
        <translation>尼泊爾</translation>
    </message>
    <message>
        <source>Netheriands Antilles</source>
        <translation>荷屬安地列斯</translation>
    </message>
    <message>
        <source>Netheriands</source>
        <translation>荷蘭</translation>
    </message>
    <message>
        <source>NewZealand</source>
        <translation>紐西蘭</translation>
    </message>
    <message>
        <source>Nicaragua</source>
        <translation>尼加拉瓜</translation>
    </message>
    <message>
        <source>Niger</source>
        <translation>尼日</translation>
    </message>
    <message>
        <source>Nigeria</source>
        <translation>奈及利亞</translation>
    </message>
    <message>
        <source>North Korea</source>
        <translation>北韓</translation>
    </message>
    <message>
        <source>Norway</source>
        <translation>挪威</translation>
    </message>
    <message>
        <source>Oman</source>
        <translation>阿曼</translation>
    </message>
    <message>
        <source>Pakistan</source>
        <translation>巴基斯坦</translation>
    </message>
    <message>
        <source>Panama</source>
        <translation>巴拿馬</translation>
    </message>
    <message>
        <source>Papua New Cuinea</source>
        <translation>巴布亞紐幾內亞</translation>
    </message>
    <message>
        <source>Paraguay</source>
        <translation>巴拉圭</translation>
    </message>
    <message>
        <source>Peru</source>
        <translation>秘魯</translation>
    </message>
    <message>
        <source>Philippines</source>
        <translation>菲律賓</translation>
    </message>
    <message>
        <source>Poland</source>
        <translation>波蘭</translation>
    </message>
    <message>
        <source>Polynesia, French</source>
        <translation>法屬玻里尼西亞</translation>
    </message>
    <message>
        <source>Portugal</source>
        <translation>葡萄牙</translation>
    </message>
    <message>
        <source>PuertoRico</source>
        <translation>波多黎各</translation>
    </message>
    <message>
        <source>Qatar</source>
        <translation>卡達</translation>
    </message>
    <message>
        <source>Reunion</source>
        <translation>留尼旺</translation>
    </message>
    <message>
        <source>Romania</source>
        <translation>羅馬尼亞</translation>
    </message>
    <message>
        <source>Russia</source>
        <translation>俄羅斯</translation>
    </message>
    <message>
        <source>Saint Lueia</source>
        <translation>聖露西亞</translation>
    </message>
    <message>
        <source>Saint Vincent</source>
        <translation>聖文森</translation>
    </message>
    <message>
        <source>Samoa Eastern</source>
        <translation>東薩摩亞(美)</translation>
    </message>
    <message>
        <source>Samoa Western</source>
        <translation>西薩摩亞</translation>
    </message>
    <message>
        <source>San Marino</source>
        <translation>聖馬利諾</translation>
    </message>
    <message>
        <source>Sao Tome and Principe</source>
        <translation>聖多美普林西比</translation>
    </message>
    <message>
        <source>Saudi Arabia</source>
        <translation>沙烏地阿拉伯</translation>
    </message>
    <message>
        <source>Senegal</source>
        <translation>塞內加爾</translation>
    </message>
    <message>
        <source>Seychelles</source>
        <translation>塞席爾</translation>
    </message>
    <message>
        <source>Sierra Leone</source>
        <translation>獅子山</translation>
    </message>
    <message>
        <source>Singapore</source>
        <translation>新加坡</translation>
    </message>
    <message>
        <source>Slovakia</source>
        <translation>斯洛伐克</translation>
    </message>
    <message>
        <source>Slovenia</source>
        <translation>斯洛維尼亞</translation>
    </message>
    <message>
        <source>Solomon Is.</source>
        <translation>索羅門群島</translation>
    </message>
    <message>
        <source>Somali</source>
        <translation>索馬利亞</translation>
    </message>
    <message>
        <source>South Africa</source>
        <translation>南非</translation>
    </message>
    <message>
        <source>Spain</source>
        <translation>西班牙</translation>
    </message>
    <message>
        <source>Sri Lanka</source>
        <translation>斯里蘭卡</translation>
    </message>
    <message>
        <source>Sudan</source>
        <translation>蘇丹</translation>
    </message>
    <message>
        <source>Suriname</source>
        <translation>蘇利南</translation>
    </message>
    <message>
        <source>Swaziland</source>
        <translation>史瓦濟蘭</translation>
    </message>
    <message>
        <source>Sweden</source>
        <translation>瑞典</translation>
    </message>
    <message>
        <source>Switzerland</source>
        <translation>瑞士</translation>
    </message>
    <message>
        <source>Syria</source>
        <translation>敘利亞</translation>
    </message>
    <message>
        <source>Taiwan, China</source>
        <translation>中國台灣</translation>
    </message>
    <message>
        <source>Tajikstan</source>
        <translation>塔吉克</translation>
    </message>
    <message>
        <source>Tanzania</source>
        <translation>坦尚尼亞</translation>
    </message>
    <message>
        <source>Thailand</source>
        <translation>泰國</translation>
    </message>
    <message>
        <source>Togo</source>
        <translation>多哥</translation>
    </message>
    <message>
        <source>Tonga</source>
        <translation>東加</translation>
    </message>
    <message>
        <source>Trinidad and Tobago</source>
        <translation>千里達及托巴哥</translation>
    </message>
    <message>
        <source>Tunisia</source>
        <translation>突尼西亞</translation>
    </message>
    <message>
        <source>Turkey</source>
        <translation>土耳其</translation>
    </message>
    <message>
        <source>Turkmenistan</source>
        <translation>土庫曼</translation>
    </message>
    <message>
        <source>Uganda</source>
        <translation>烏干達</translation>
    </message>
    <message>
        <source>Ukraine</source>
        <translation>烏克蘭</translation>
    </message>
    <message>
        <source>United Arab Emirates</source>
        <translation>阿拉伯聯合大公國</translation>
    </message>
    <message>
        <source>United Kiongdom</source>
        <translation>英國</translation>
    </message>
    <message>
        <source>United States of America</source>
        <translation>美國</translation>
    </message>
    <message>
        <source>Uruguay</source>
        <translation>烏拉圭</translation>
    </message>
    <message>
        <source>Uzbekistan</source>
        <translation>烏茲別克</translation>
    </message>
    <message>
        <source>Venezuela</source>
        <translation>委內瑞拉</translation>
    </message>
    <message>
        <source>Vietnam</source>
        <translation>越南</translation>
    </message>
    <message>
        <source>Yemen</source>
        <translation>葉門</translation>
    </message>
    <message>
        <source>Yugoslavia</source>
        <translation>南斯拉夫</translation>
    </message>
    <message>
        <source>Zimbabwe</source>
        <translation>辛巴威</translation>
    </message>
    <message>
        <source>Zaire</source>
        <translation>薩伊</translation>
    </message>
    <message>
        <source>Zambia</source>
        <translation>尚比亞</translation>
    </message>
</context>
<context>
    <name>VEmojiListModel</name>
    <message>
        <source>beating</source>
        <translation>捱打</translation>
    </message>
    <message>
        <source>Arrogance</source>
        <translation>傲慢</translation>
    </message>
    <message>
        <source>despise</source>
        <translation>鄙視</translation>
    </message>
    <message>
        <source>ShutUp</source>
        <translation>閉嘴</translation>
    </message>
    <message>
        <source>avarice</source>
        <translation>財迷</translation>
    </message>
    <message>
        <source>WipePerspiration</source>
        <translation>擦汗</translation>
    </message>
    <message>
        <source>BigRedLip</source>
        <translation>大紅唇</translation>
    </message>
    <message>
        <source>BigLaugh</source>
        <translation>大笑</translation>
    </message>
    <message>
        <source>Proud</source>
        <translation>得意</translation>
    </message>
    <message>
        <source>daze</source>
        <translation>發呆</translation>
    </message>
    <message>
        <source>ThrowKiss</source>
        <translation>飛吻</translation>
    </message>
    <message>
        <source>Struggle</source>
        <translation>奮鬥</translation>
    </message>
    <message>
        <source>Anger</source>
        <translation>憤怒</translation>
    </message>
    <message>
        <source>embarrassed</source>
        <translation>尷尬</translation>
    </message>
    <message>
        <source>Shy</source>
        <translation>害羞</translation>
    </message>
    <message>
        <source>ASERE</source>
        <translation>嘿哈</translation>
    </message>
    <message>
        <source>smirk</source>
        <translation>奸笑</translation>
    </message>
    <message>
        <source>false</source>
        <translation>奸詐</translation>
    </message>
    <message>
        <source>Hunger</source>
        <translation>飢餓</translation>
    </message>
    <message>
        <source>Panic</source>
        <translation>驚恐</translation>
    </message>
    <message>
        <source>Frightened</source>
        <translation>驚嚇</translation>
    </message>
    <message>
        <source>wit</source>
        <translation>機智</translation>
    </message>
    <message>
        <source>happy</source>
        <translation>開心</translation>
    </message>
    <message>
        <source>nose-picking</source>
        <translation>摳鼻</translation>
    </message>
    <message>
        <source>Cry</source>
        <translation>哭</translation>
    </message>
    <message>
        <source>Skeleton</source>
        <translation>骷髏</translation>
    </message>
    <message>
        <source>Trapped</source>
        <translation>睏</translation>
    </message>
    <message>
        <source>ColdSweat</source>
        <translation>冷汗</translation>
    </message>
    <message>
        <source>Blush</source>
        <translation>臉紅</translation>
    </message>
    <message>
        <source>Sweat</source>
        <translation>流汗</translation>
    </message>
    <message>
        <source>ActingCute</source>
        <translation>賣萌</translation>
    </message>
    <message>
        <source>Abuse</source>
        <translation>謾罵</translation>
    </message>
    <message>
        <source>BeGrieved</source>
        <translation>難過</translation>
    </message>
    <message>
        <source>Vomiting</source>
        <translation>嘔吐</translation>
    </message>
    <message>
        <source>Knock</source>
        <translation>敲打</translation>
    </message>
    <message>
        <source>Kiss</source>
        <translation>親親</translation>
    </message>
    <message>
        <source>Embarrassing</source>
        <translation>糗大了</translation>
    </message>
    <message>
        <source>Saucy</source>
        <translation>色</translation>
    </message>
    <message>
        <source>SpecialVexed</source>
        <translation>神煩狗</translation>
    </message>
    <message>
        <source>Angry</source>
        <translation>生氣</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>睡覺</translation>
    </message>
    <message>
        <source>sorry</source>
        <translation>sorry</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>衰</translation>
    </message>
    <message>
        <source>mischief</source>
        <translation>淘氣</translation>
    </message>
    <message>
        <source>Naughty</source>
        <translation>調皮</translation>
    </message>
    <message>
        <source>surrender</source>
        <translation>投降</translation>
    </message>
    <message>
        <source>SecretlyLaugh</source>
        <translation>偷笑</translation>
    </message>
    <message>
        <source>VomitingBlood</source>
        <translation>吐血</translation>
    </message>
    <message>
        <source>Injustice</source>
        <translation>委屈</translation>
    </message>
    <message>
        <source>Smile</source>
        <translation>微笑</translation>
    </message>
    <message>
        <source>facepalm</source>
        <translation>摀臉</translation>
    </message>
    <message>
        <source>boring</source>
        <translation>無聊</translation>
    </message>
    <message>
        <source>speechless</source>
        <translation>無言</translation>
    </message>
    <message>
        <source>Laugh</source>
        <translation>笑</translation>
    </message>
    <message>
        <source>SHH</source>
        <translation>小聲點</translation>
    </message>
    <message>
        <source>Insidious</source>
        <translation>陰險</translation>
    </message>
    <message>
        <source>Doubt</source>
        <translation>疑問</translation>
    </message>
    <message>
        <source>Dizzy</source>
        <translation>暈</translation>
    </message>
    <message>
        <source>Goodbye</source>
        <translation>再見</translation>
    </message>
    <message>
        <source>frown</source>
        <translation>皺眉</translation>
    </message>
</context>
<context>
    <name>VTranslationSwitchPopupWindow</name>
    <message>
        <source>Chinese simplified</source>
        <translation>簡體中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>日文</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>韓文</translation>
    </message>
    <message>
        <source>Chinese traditional</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>French</source>
        <translation>法文</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>西班牙文</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>泰文</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>阿拉伯文</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>俄文</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>葡萄牙文</translation>
    </message>
    <message>
        <source>German</source>
        <translation>德文</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>義大利文</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>希臘文</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>荷蘭文</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>波蘭文</translation>
    </message>
    <message>
        <source>Bulgarian</source>
        <translation>保加利亞文</translation>
    </message>
    <message>
        <source>Danish</source>
        <translation>丹麥文</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>芬蘭文</translation>
    </message>
    <message>
        <source>Estonian</source>
        <translation>愛沙尼亞文</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>捷克文</translation>
    </message>
    <message>
        <source>Romanian</source>
        <translation>羅馬尼亞文</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>瑞典文</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>越南文</translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation>匈牙利文</translation>
    </message>
    <message>
        <source>Slovenian</source>
        <translation>斯洛維尼亞文</translation>
    </message>
</context>
<context>
    <name>VLoginPage</name>
    <message>
        <source>Welcome to</source>
        <translation>歡迎來到</translation>
    </message>
    <message>
        <source>Start your digital life here</source>
        <translation>從這裡開啟你的數位生活</translation>
    </message>
    <message>
        <source>Mobile Scan
QR code login</source>
        <translation>手機掃描
QR Code 登入</translation>
    </message>
    <message>
        <source>Desktop Tesmo Chat needs to be used with your mobile phone to log in</source>
        <translation>桌面版TesmoChat需搭配手機登入使用</translation>
    </message>
    <message>
        <source>登录认证中...</source>
        <translation>登入驗證中...</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>登入</translation>
    </message>
    <message>
        <source>Mobile number</source>
        <translation>手機號碼</translation>
    </message>
    <message>
        <source>请输入手机号码</source>
        <translation>請輸入手機號碼</translation>
    </message>
    <message>
        <source>SMS verification code</source>
        <translation>簡訊驗證碼</translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation>請輸入驗證碼</translation>
    </message>
    <message>
        <source>Phone format Incorrect, please re-enter</source>
        <translation>手機號碼格式不正確，請重新輸入</translation>
    </message>
    <message>
        <source>登  录</source>
        <translation>登  入</translation>
    </message>
    <message>
        <source>验证码错误，请重新输入</source>
        <translation>驗證碼錯誤，請重新輸入</translation>
    </message>
    <message>
        <source>Login means read and agree </source>
        <translation>登入即代表已閱讀並同意</translation>
    </message>
    <message>
        <source>the terms</source>
        <translation>使用條款</translation>
    </message>
    <message>
        <source>Please agree the terms</source>
        <translation>請先同意使用條款</translation>
    </message>
</context>
<context>
    <name>VOneKeyToInviteContentCom</name>
    <message>
        <source>Only supports VCF formats</source>
        <translation>僅支援VCF格式</translation>
    </message>
    <message>
        <source>Download template</source>
        <translation>下載範本</translation>
    </message>
    <message>
        <source>Open template folder</source>
        <translation>開啟範本所在資料夾</translation>
    </message>
    <message>
        <source>Save template file</source>
        <translation>儲存範本檔案</translation>
    </message>
    <message>
        <source>contacts%1</source>
        <translation>通訊錄%1</translation>
    </message>
    <message>
        <source>Template download succeeded</source>
        <translation>範本下載成功</translation>
    </message>
    <message>
        <source>Template download failed</source>
        <translation>範本下載失敗</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>選擇檔案</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>請選擇一個檔案</translation>
    </message>
    <message>
        <source>Start to invite</source>
        <translation>開始邀請</translation>
    </message>
    <message>
        <source>Inviting...</source>
        <translation>邀請中...</translation>
    </message>
    <message>
        <source>Invitation success</source>
        <translation>邀請成功</translation>
    </message>
    <message>
        <source>Invitation failed</source>
        <translation>邀請失敗</translation>
    </message>
</context>
<context>
    <name>VCheckUpdatePopupWindow</name>
    <message>
        <source>Version Update</source>
        <translation>版本更新</translation>
    </message>
    <message>
        <source>Discover new version</source>
        <translation>發現新版本</translation>
    </message>
    <message>
        <source>Version：%1</source>
        <translation>版本：%1</translation>
    </message>
    <message>
        <source>Size：%1</source>
        <translation>大小：%1</translation>
    </message>
    <message>
        <source>Update log：</source>
        <translation>更新內容：</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>立即更新</translation>
    </message>
</context>
<context>
    <name>VSyncToContactsPopupWindow</name>
    <message>
        <source>Sync to contacts</source>
        <translation>同步到聯絡人</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>聯絡人</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>群組</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>全選</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>VForwardPopupWindow</name>
    <message>
        <source>Forward to</source>
        <translation>轉傳給</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>聯絡人</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>群組</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>VSyncToContactsConfirmPopupWindow</name>
    <message>
        <source>Sync to</source>
        <translation>同步到</translation>
    </message>
    <message>
        <source>To use the message sync function, you need to &quot;check and sync&quot;. Do you want to &quot;check&quot; it?</source>
        <translation>使用訊息同步功能需要「勾選同步」，是否現在「勾選」？</translation>
    </message>
    <message>
        <source>No more prompts next time</source>
        <translation>下次不再提示</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>VReceiveKickOutPopupWindow</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Your account is logged in on another device at %1. This client has logged out. If that is not you, please change your login password in time.</source>
        <translation>您的帳號於%1在其他裝置上登入，此用戶端已登出。如非本人操作，請盡快修改登入密碼。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>VConnectStatusBar</name>
    <message>
        <source>Current network is not available, please check your network</source>
        <translation>目前網路無法使用，請檢查你的網路</translation>
    </message>
    <message>
        <source>Network is connecting...</source>
        <translation>網路連線中...</translation>
    </message>
</context>
<context>
    <name>VMessageRedEnvelope</name>
    <message>
        <source>[You sent a Tesmo Chat red envelope]</source>
        <translation>[你傳送了一個TesmoChat紅包]</translation>
    </message>
    <message>
        <source>[You receive a Tesmo Chat red envelope, please check it on your phone]</source>
        <translation>[你收到一個TesmoChat紅包，請在手機上查看]</translation>
    </message>
</context>
<context>
    <name>VScreenshotMenu</name>
    <message>
        <source>Screenshot%1</source>
        <translation>截圖%1</translation>
    </message>
    <message>
        <source>Hide Tesmo Chat screenshot</source>
        <translation>截圖時隱藏TesmoChat</translation>
    </message>
</context>
<context>
    <name>VSendFileMsgCom</name>
    <message>
        <source>Sending...</source>
        <translation>傳送中...</translation>
    </message>
    <message>
        <source>Send failed</source>
        <translation>傳送失敗</translation>
    </message>
</context>
<context>
    <name>VSendVerificationCode</name>
    <message>
        <source>获取验证码</source>
        <translation>取得驗證碼</translation>
    </message>
    <message>
        <source>重新获取</source>
        <translation>重新取得</translation>
    </message>
</context>
<context>
    <name>VUsingTermsContent</name>
    <message>
        <source>使用条款</source>
        <translation>使用條款</translation>
    </message>
    <message>
        <source>1. Registration. To use Tesmo Chat you register an account with your mobile phone number and the verification code sent to it. The information you give must be true and your own.
2. Your account. The account is for your personal use only. Keep your phone and your codes safe; you are responsible for everything done with your account. Tell us at once if it is used without your permission.
3. Use of the service. Do not use the service to send unlawful, fraudulent, abusive or infringing content, to spread spam or malicious software, or to disturb other users or the service itself.
4. Content. You keep the rights to what you send. Messages, pictures and files are stored on your devices and on our servers only as far as the service needs them.
5. Digital assets. Price charts, quotes and red envelopes are shown for information only and are no investment advice.
6. Changes and termination. We may change or end the service, or suspend accounts that break these terms. The terms in force are those shown in the latest version of the program.</source>
        <translation>1. 註冊。使用TesmoChat須以您的手機號碼及傳送至該號碼的驗證碼註冊帳號。您提供的資料須真實且屬於您本人。
2. 帳號。帳號僅供您本人使用。請妥善保管您的手機和驗證碼；您須對使用您帳號進行的一切行為負責。如發現帳號遭他人盜用，請立即通知我們。
3. 服務的使用。不得利用本服務傳送違法、詐騙、辱罵或侵權的內容，不得散布垃圾訊息或惡意軟體，不得干擾其他使用者或本服務。
4. 內容。您對所傳送的內容保留權利。訊息、圖片和檔案僅在服務所需的範圍內儲存在您的裝置和我們的伺服器上。
5. 數位資產。行情圖、報價和紅包僅供參考，不構成任何投資建議。
6. 變更與終止。我們可能變更或終止本服務，或暫停違反本條款的帳號。有效條款以本程式最新版本中顯示者為準。</translation>
    </message>
</context>
<context>
    <name>VContactInfoPopupWindow</name>
    <message>
        <source>Summary:%1</source>
        <translation>簡介：%1</translation>
    </message>
</context>
<context>
    <name>VCountryCodeSelector</name>
    <message>
        <source>Search</source>
        <translation>搜尋</translation>
    </message>
</context>
<context>
    <name>VEmojiPopupWindow</name>
    <message>
        <source>Function is developing, please try on next version</source>
        <translation>功能開發中，請在下個版本中體驗</translation>
    </message>
</context>
<context>
    <name>VGroupsListCom</name>
    <message>
        <source> members</source>
        <translation> 人</translation>
    </message>
</context>
<context>
    <name>VMessageAudio</name>
    <message>
        <source>Tesmo Chat translate</source>
        <translation>TesmoChat翻譯</translation>
    </message>
</context>
<context>
    <name>VMessageNotSupport</name>
    <message>
        <source>[The message is not supported in this version, please check it on your phone]</source>
        <translation>[目前版本不支援此訊息，請在手機上查看]</translation>
    </message>
</context>
<context>
    <name>VMessageText</name>
    <message>
        <source>Tesmo Chat translate</source>
        <translation>TesmoChat翻譯</translation>
    </message>
</context>
<context>
    <name>VRevokeNotifyMsgCom</name>
    <message>
        <source>Re-edit</source>
        <translation>重新編輯</translation>
    </message>
</context>
<context>
    <name>VScreenshot</name>
    <message>
        <source>Save as</source>
        <translation>另存新檔</translation>
    </message>
</context>
<context>
    <name>VSessionListMenu</name>
    <message>
        <source>Delete chat</source>
        <translation>刪除聊天</translation>
    </message>
</context>
<context>
    <name>VTimeMsgCom</name>
    <message>
        <source>Yesterday</source>
        <translation>昨天</translation>
    </message>
</context>
<context>
    <name>VSingleInstance</name>
    <message>
        <source>Tesmo Chat is already running but does not respond. Close it, or end it if it hangs, then start Tesmo Chat again.</source>
        <translation>Tesmo Chat 已在執行，但沒有回應。請關閉它（如果已停止回應，請結束它），然後重新啟動 Tesmo Chat。</translation>
    </message>
</context>
</TS>
