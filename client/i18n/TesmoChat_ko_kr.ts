<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>VTr</name>
    <message>
        <source>New group administrator(s) was added successfully</source>
        <translation>새 그룹 관리자를 추가했습니다</translation>
    </message>
    <message>
        <source>Add friend</source>
        <translation>친구 추가</translation>
    </message>
    <message>
        <source>Add manager(s)</source>
        <translation>관리자 추가</translation>
    </message>
    <message>
        <source>Add group managers failed</source>
        <translation>그룹 관리자를 추가하지 못했습니다</translation>
    </message>
    <message>
        <source>Add group members failed</source>
        <translation>멤버를 추가하지 못했습니다</translation>
    </message>
    <message>
        <source>Add Group Chat</source>
        <translation>그룹 채팅 만들기</translation>
    </message>
    <message>
        <source>Add members</source>
        <translation>멤버 추가</translation>
    </message>
    <message>
        <source>All</source>
        <translation>모두</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>모든 파일</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>앱 센터</translation>
    </message>
    <message>
        <source>@ all</source>
        <translation>@ 모두</translation>
    </message>
    <message>
        <source>@ me</source>
        <translation>@ 나</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>음성</translation>
    </message>
    <message>
        <source>Auto move to top</source>
        <translation>자동 상단 고정</translation>
    </message>
    <message>
        <source>Total silence</source>
        <translation>전체 채팅 금지</translation>
    </message>
    <message>
        <source>Ban anyone join</source>
        <translation>모든 가입 금지</translation>
    </message>
    <message>
        <source>This group has banned sending pictures</source>
        <translation>이 그룹은 사진 전송이 금지되어 있습니다</translation>
    </message>
    <message>
        <source>Ban sending pictures</source>
        <translation>사진 전송 금지</translation>
    </message>
    <message>
        <source>Ban sending urls</source>
        <translation>링크 전송 금지</translation>
    </message>
    <message>
        <source>Ban members chat separately</source>
        <translation>멤버 간 개인 채팅 금지</translation>
    </message>
    <message>
        <source>This group has been set to ban members chat separately</source>
        <translation>이 그룹은 멤버 간 개인 채팅이 금지되어 있습니다</translation>
    </message>
    <message>
        <source>This group has banned speech</source>
        <translation>이 그룹은 전체 채팅이 금지되어 있습니다</translation>
    </message>
    <message>
        <source>You have been banned</source>
        <translation>채팅이 금지되었습니다</translation>
    </message>
    <message>
        <source>This group has banned sending urls</source>
        <translation>이 그룹은 링크 전송이 금지되어 있습니다</translation>
    </message>
    <message>
        <source>Block User</source>
        <translation>차단</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Chats</source>
        <translation>채팅</translation>
    </message>
    <message>
        <source>Please check network connection</source>
        <translation>네트워크 연결을 확인하세요</translation>
    </message>
    <message>
        <source>Child Group</source>
        <translation>하위 그룹</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>파일을 선택하세요</translation>
    </message>
    <message>
        <source>Please choose a image</source>
        <translation>이미지를 선택하세요</translation>
    </message>
    <message>
        <source>Choose File</source>
        <translation>파일 선택</translation>
    </message>
    <message>
        <source>Your join request was rejected</source>
        <translation>가입 요청이 거절되었습니다</translation>
    </message>
    <message>
        <source>Code enter group</source>
        <translation>코드로 가입</translation>
    </message>
    <message>
        <source>Code error</source>
        <translation>코드 오류</translation>
    </message>
    <message>
        <source>Code expired</source>
        <translation>코드가 만료되었습니다</translation>
    </message>
    <message>
        <source>Invite join only</source>
        <translation>초대로만 가입 가능</translation>
    </message>
    <message>
        <source>Collect more</source>
        <translation>접기</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>연락처</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>Group chat create failed</source>
        <translation>그룹 채팅을 만들지 못했습니다</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>잘라내기</translation>
    </message>
    <message>
        <source>Data editing</source>
        <translation>정보 수정</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Delete and exit</source>
        <translation>삭제 후 나가기</translation>
    </message>
    <message>
        <source>Delete manager(s)</source>
        <translation>관리자 삭제</translation>
    </message>
    <message>
        <source>Delete group managers failed</source>
        <translation>그룹 관리자를 삭제하지 못했습니다</translation>
    </message>
    <message>
        <source>Delete group members failed</source>
        <translation>멤버를 삭제하지 못했습니다</translation>
    </message>
    <message>
        <source>Delete member(s)</source>
        <translation>멤버 삭제</translation>
    </message>
    <message>
        <source>Delete chat</source>
        <translation>채팅 삭제</translation>
    </message>
    <message>
        <source>Desktop notification</source>
        <translation>데스크톱 알림</translation>
    </message>
    <message>
        <source>Disband</source>
        <translation>해산</translation>
    </message>
    <message>
        <source>Group disbanded</source>
        <translation>그룹이 해산되었습니다</translation>
    </message>
    <message>
        <source>current group had been disbanded by the owner</source>
        <translation>그룹장이 이 그룹을 해산했습니다</translation>
    </message>
    <message>
        <source>Disband faild</source>
        <translation>해산 실패</translation>
    </message>
    <message>
        <source>Disband group was Faild</source>
        <translation>그룹을 해산하지 못했습니다</translation>
    </message>
    <message>
        <source>Disband group</source>
        <translation>그룹 해산</translation>
    </message>
    <message>
        <source>Message will no longer be received after disband, and the chat history, pictures, and files of this group will also be deleted</source>
        <translation>해산하면 더 이상 메시지를 받을 수 없으며, 이 그룹의 채팅 기록, 사진, 파일도 삭제됩니다</translation>
    </message>
    <message>
        <source>Disband successed</source>
        <translation>해산 완료</translation>
    </message>
    <message>
        <source>Disband group was successfully</source>
        <translation>그룹을 해산했습니다</translation>
    </message>
    <message>
        <source>Don't disturb</source>
        <translation>알림 끄기</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>Download failed</source>
        <translation>다운로드 실패</translation>
    </message>
    <message>
        <source>Downloading...</source>
        <translation>다운로드 중...</translation>
    </message>
    <message>
        <source>Download App</source>
        <translation>앱 다운로드</translation>
    </message>
    <message>
        <source>Draft</source>
        <translation>임시 저장</translation>
    </message>
    <message>
        <source>Drop it in this area to paste or send</source>
        <translation>여기에 놓으면 붙여넣거나 보낼 수 있습니다</translation>
    </message>
    <message>
        <source>Drop it in this area to send</source>
        <translation>여기에 놓으면 보낼 수 있습니다</translation>
    </message>
    <message>
        <source>Emoticon</source>
        <translation>스티커</translation>
    </message>
    <message>
        <source>A nickname in the group cannot be empty</source>
        <translation>그룹 닉네임은 비워 둘 수 없습니다</translation>
    </message>
    <message>
        <source>Good afternoon, take a look at the currency dynamics!</source>
        <translation>즐거운 오후입니다. 코인 시장 소식을 확인해 보세요!</translation>
    </message>
    <message>
        <source>Good evening, get off work and get to know the currency!</source>
        <translation>편안한 저녁입니다. 퇴근 후 코인 시장을 알아보세요!</translation>
    </message>
    <message>
        <source>In the middle of the night, take a good rest and wait for the bull market!</source>
        <translation>늦은 밤입니다. 푹 쉬면서 상승장을 기다려요!</translation>
    </message>
    <message>
        <source>Good morning, a good day starts at the Tesmo circle!</source>
        <translation>좋은 아침입니다. 멋진 하루를 Tesmo와 함께 시작하세요!</translation>
    </message>
    <message>
        <source>Enter code to join group chat</source>
        <translation>코드를 입력해 그룹 채팅에 참여</translation>
    </message>
    <message>
        <source>You entered is too long</source>
        <translation>입력한 내용이 너무 깁니다</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>나가기</translation>
    </message>
    <message>
        <source>Exit Faild</source>
        <translation>나가기 실패</translation>
    </message>
    <message>
        <source>Exit group was Faild</source>
        <translation>그룹에서 나가지 못했습니다</translation>
    </message>
    <message>
        <source>Exit group chat</source>
        <translation>그룹 채팅 나가기</translation>
    </message>
    <message>
        <source>Exit the group chat will no longer receive messages from it</source>
        <translation>그룹 채팅에서 나가면 더 이상 이 그룹의 메시지를 받을 수 없습니다</translation>
    </message>
    <message>
        <source>Exit Successed</source>
        <translation>나가기 완료</translation>
    </message>
    <message>
        <source>Exit group was successfully</source>
        <translation>그룹에서 나갔습니다</translation>
    </message>
    <message>
        <source>File</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>File save failed</source>
        <translation>파일을 저장하지 못했습니다</translation>
    </message>
    <message>
        <source>File save finished</source>
        <translation>파일을 저장했습니다</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>전달</translation>
    </message>
    <message>
        <source>Function is developing</source>
        <translation>개발 중인 기능</translation>
    </message>
    <message>
        <source>Function is developing, please try on next version</source>
        <translation>개발 중인 기능입니다. 다음 버전에서 이용해 주세요</translation>
    </message>
    <message>
        <source>The above child groups can see the main group messages</source>
        <translation>위의 하위 그룹은 메인 그룹의 메시지를 볼 수 있습니다</translation>
    </message>
    <message>
        <source>Click Finished to unbind with the main group</source>
        <translation>완료를 누르면 메인 그룹과의 연결이 해제됩니다</translation>
    </message>
    <message>
        <source>Group code</source>
        <translation>그룹 코드</translation>
    </message>
    <message>
        <source>Group owner</source>
        <translation>그룹장</translation>
    </message>
    <message>
        <source>Groups in Common</source>
        <translation>함께하는 그룹</translation>
    </message>
    <message>
        <source>Image files</source>
        <translation>이미지 파일</translation>
    </message>
    <message>
        <source>Information modify failed</source>
        <translation>정보를 수정하지 못했습니다</translation>
    </message>
    <message>
        <source>Intro</source>
        <translation>소개</translation>
    </message>
    <message>
        <source>Language and text</source>
        <translation>언어 및 텍스트</translation>
    </message>
    <message>
        <source>This group manager is lazy and leaves nothing...</source>
        <translation>그룹장이 아직 아무것도 남기지 않았습니다...</translation>
    </message>
    <message>
        <source>no intro</source>
        <translation>소개 없음</translation>
    </message>
    <message>
        <source>Load more</source>
        <translation>더 보기</translation>
    </message>
    <message>
        <source>Local upload</source>
        <translation>업로드</translation>
    </message>
    <message>
        <source>Main group</source>
        <translation>메인 그룹</translation>
    </message>
    <message>
        <source>Managers</source>
        <translation>관리자</translation>
    </message>
    <message>
        <source>Members</source>
        <translation>멤버</translation>
    </message>
    <message>
        <source>members</source>
        <translation>명</translation>
    </message>
    <message>
        <source>Message tone</source>
        <translation>메시지 알림음</translation>
    </message>
    <message>
        <source>Message too long</source>
        <translation>메시지가 너무 깁니다</translation>
    </message>
    <message>
        <source>The text you entered is too long to send</source>
        <translation>입력한 내용이 너무 길어 보낼 수 없습니다</translation>
    </message>
    <message>
        <source>Mobile Scan
QR code download</source>
        <translation>휴대폰으로 스캔
QR 코드로 다운로드</translation>
    </message>
    <message>
        <source> (Myself)</source>
        <translation> (나)</translation>
    </message>
    <message>
        <source>Nick</source>
        <translation>닉네임</translation>
    </message>
    <message>
        <source>My nick in group</source>
        <translation>그룹 내 내 닉네임</translation>
    </message>
    <message>
        <source>No more messages</source>
        <translation>더 이상 메시지가 없습니다</translation>
    </message>
    <message>
        <source>No search result</source>
        <translation>검색 결과 없음</translation>
    </message>
    <message>
        <source>Not group member</source>
        <translation>그룹 멤버가 아님</translation>
    </message>
    <message>
        <source>The group has disbanded, or you have been removed from the group</source>
        <translation>그룹이 해산되었거나 그룹에서 내보내졌습니다</translation>
    </message>
    <message>
        <source>You are no longer a member of this group</source>
        <translation>더 이상 이 그룹의 멤버가 아닙니다</translation>
    </message>
    <message>
        <source>Notification</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Open failed</source>
        <translation>열기 실패</translation>
    </message>
    <message>
        <source>File is not exists</source>
        <translation>파일이 없습니다</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>폴더 열기</translation>
    </message>
    <message>
        <source>Failed to open group Settings, please try again later</source>
        <translation>그룹 설정을 열지 못했습니다. 잠시 후 다시 시도하세요</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>붙여넣기</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>일시정지</translation>
    </message>
    <message>
        <source>Phone screenshot prompt</source>
        <translation>휴대폰 스크린샷 알림</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>사진</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>재생</translation>
    </message>
    <message>
        <source>Quick to invite</source>
        <translation>빠른 초대</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>종료</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>가격</translation>
    </message>
    <message>
        <source>High</source>
        <translation>고가</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>저가</translation>
    </message>
    <message>
        <source>Vol</source>
        <translation>거래량</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>시세</translation>
    </message>
    <message>
        <source>More</source>
        <translation>더 보기</translation>
    </message>
    <message>
        <source>Select up to %1 contacts and groups</source>
        <translation>연락처와 그룹은 최대 %1개까지 선택할 수 있습니다</translation>
    </message>
    <message>
        <source>Reach the upper limit</source>
        <translation>한도에 도달했습니다</translation>
    </message>
    <message>
        <source>Recall</source>
        <translation>회수</translation>
    </message>
    <message>
        <source>Recall failed</source>
        <translation>회수 실패</translation>
    </message>
    <message>
        <source>Receive main group message</source>
        <translation>메인 그룹 메시지 받기</translation>
    </message>
    <message>
        <source>Tesmo Chat red envelope</source>
        <translation>Tesmo Chat 레드 패킷</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>다시 실행</translation>
    </message>
    <message>
        <source>Refresh retry</source>
        <translation>새로고침</translation>
    </message>
    <message>
        <source>Unbind faild</source>
        <translation>연결 해제 실패</translation>
    </message>
    <message>
        <source>Unbind to the main group failed</source>
        <translation>메인 그룹과의 연결을 해제하지 못했습니다</translation>
    </message>
    <message>
        <source>Unbind successed</source>
        <translation>연결 해제 완료</translation>
    </message>
    <message>
        <source>Unbind to the main group successed</source>
        <translation>메인 그룹과의 연결을 해제했습니다</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>메모</translation>
    </message>
    <message>
        <source>The group administrator(s) was removed successfully</source>
        <translation>그룹 관리자를 삭제했습니다</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>복원</translation>
    </message>
    <message>
        <source>Retry download</source>
        <translation>다시 다운로드</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>다른 이름으로 저장...</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>검색</translation>
    </message>
    <message>
        <source>Search phone number or Tesmo Chat ID</source>
        <translation>전화번호 또는 Tesmo Chat 아이디 검색</translation>
    </message>
    <message>
        <source>s</source>
        <translation>초</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>모두 선택</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>보내기</translation>
    </message>
    <message>
        <source>Send File(s)</source>
        <translation>파일 보내기</translation>
    </message>
    <message>
        <source>Send message</source>
        <translation>메시지 보내기</translation>
    </message>
    <message>
        <source>%1 to send, %2 to wrap.</source>
        <translation>%1 보내기, %2 줄바꿈</translation>
    </message>
    <message>
        <source>Setting Successed</source>
        <translation>설정 완료</translation>
    </message>
    <message>
        <source>Setting failed</source>
        <translation>설정 실패</translation>
    </message>
    <message>
        <source>Someone @ me</source>
        <translation>@나</translation>
    </message>
    <message>
        <source>%1 recalled a message</source>
        <translation>%1님이 메시지를 회수했습니다</translation>
    </message>
    <message>
        <source>Start download</source>
        <translation>다운로드 시작</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>중지</translation>
    </message>
    <message>
        <source>Switch language</source>
        <translation>언어 변경</translation>
    </message>
    <message>
        <source>Sync to</source>
        <translation>동기화 대상</translation>
    </message>
    <message>
        <source>System Settings</source>
        <translation>시스템 설정</translation>
    </message>
    <message>
        <source>Tesmo Chat</source>
        <translation>Tesmo Chat</translation>
    </message>
    <message>
        <source>Tesmo Chat Contacts</source>
        <translation>Tesmo Chat 연락처</translation>
    </message>
    <message>
        <source>Tesmo Chat Groups</source>
        <translation>내 그룹</translation>
    </message>
    <message>
        <source>Time left</source>
        <translation>남은 시간</translation>
    </message>
    <message>
        <source>It's too deserted, so invite your friends to be noisy!</source>
        <translation>여기는 너무 조용하네요. 친구를 초대해 함께 이야기해 보세요!</translation>
    </message>
    <message>
        <source>Transfer group</source>
        <translation>그룹 양도</translation>
    </message>
    <message>
        <source>Transfer group failed</source>
        <translation>그룹을 양도하지 못했습니다</translation>
    </message>
    <message>
        <source>Transfer Successed</source>
        <translation>양도 완료</translation>
    </message>
    <message>
        <source>Transfer group was successfully</source>
        <translation>그룹을 양도했습니다</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>번역</translation>
    </message>
    <message>
        <source>Tesmo Chat ID: </source>
        <translation>Tesmo Chat 아이디: </translation>
    </message>
    <message>
        <source>Unable to transfer</source>
        <translation>양도할 수 없음</translation>
    </message>
    <message>
        <source>No contact is available for transfer</source>
        <translation>양도할 수 있는 연락처가 없습니다</translation>
    </message>
    <message>
        <source>Unbind</source>
        <translation>연결 해제</translation>
    </message>
    <message>
        <source>Under construction, please look forward to...</source>
        <translation>준비 중입니다. 곧 만나요...</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>실행 취소</translation>
    </message>
    <message>
        <source>Update successed</source>
        <translation>업데이트 완료</translation>
    </message>
    <message>
        <source>user information update successed</source>
        <translation>사용자 정보를 업데이트했습니다</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>동영상</translation>
    </message>
    <message>
        <source>No web site is set for this server</source>
        <translation>이 서버에는 웹사이트가 설정되어 있지 않습니다</translation>
    </message>
    <message>
        <source>Without the permission</source>
        <translation>권한 없음</translation>
    </message>
    <message>
        <source>You have not opened this permission</source>
        <translation>이 권한이 활성화되지 않았습니다</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>어제</translation>
    </message>
    <message>
        <source>You have recall a message</source>
        <translation>메시지를 회수했습니다</translation>
    </message>
    <message>
        <source>Select up to %1 managers this time</source>
        <translation>이번에는 관리자를 최대 %1명까지 선택할 수 있습니다</translation>
    </message>
    <message>
        <source>Members: %1</source>
        <translation>멤버: %1</translation>
    </message>
    <message>
        <source>Disband: %1</source>
        <translation>해산: %1</translation>
    </message>
    <message>
        <source>Not group member: %1</source>
        <translation>그룹 멤버가 아님: %1</translation>
    </message>
    <message>
        <source>%1 has banned speech</source>
        <translation>%1 그룹은 전체 채팅이 금지되어 있습니다</translation>
    </message>
    <message>
        <source>You have been banned in %1</source>
        <translation>%1에서 채팅이 금지되었습니다</translation>
    </message>
    <message>
        <source>%1 member(s) select</source>
        <translation>%1명 선택됨</translation>
    </message>
</context>
<context>
    <name>VCountriesAndRegionsModel</name>
    <message>
        <source>Angola</source>
        <translation>앙골라</translation>
    </message>
    <message>
        <source>Afghanistan</source>
        <translation>아프가니스탄</translation>
    </message>
    <message>
        <source>Albania</source>
        <translation>알바니아</translation>
    </message>
    <message>
        <source>Algeria</source>
        <translation>알제리</translation>
    </message>
    <message>
        <source>Andorra</source>
        <translation>안도라</translation>
    </message>
    <message>
        <source>Anguilla</source>
        <translation>앵귈라</translation>
    </message>
    <message>
        <source>Antigua and Barbuda</source>
        <translation>앤티가 바부다</translation>
    </message>
    <message>
        <source>Argentina</source>
        <translation>아르헨티나</translation>
    </message>
    <message>
        <source>Armenia</source>
        <translation>아르메니아</translation>
    </message>
    <message>
        <source>Ascension</source>
        <translation>어센션섬</translation>
    </message>
    <message>
        <source>Australia</source>
        <translation>호주</translation>
    </message>
    <message>
        <source>Austria</source>
        <translation>오스트리아</translation>
    </message>
    <message>
        <source>Azerbaijan</source>
        <translation>아제르바이잔</translation>
    </message>
    <message>
        <source>Bahamas</source>
        <translation>바하마</translation>
    </message>
    <message>
        <source>Bahrain</source>
        <translation>바레인</translation>
    </message>
    <message>
        <source>Bangladesh</source>
        <translation>방글라데시</translation>
    </message>
    <message>
        <source>Barbados</source>
        <translation>바베이도스</translation>
    </message>
    <message>
        <source>Belarus</source>
        <translation>벨라루스</translation>
    </message>
    <message>
        <source>Belgium</source>
        <translation>벨기에</translation>
    </message>
    <message>
        <source>Belize</source>
        <translation>벨리즈</translation>
    </message>
    <message>
        <source>Benin</source>
        <translation>베냉</translation>
    </message>
    <message>
        <source>Bermuda Is.</source>
        <translation>버뮤다 제도</translation>
    </message>
    <message>
        <source>Bolivia</source>
        <translation>볼리비아</translation>
    </message>
    <message>
        <source>Botswana</source>
        <translation>보츠와나</translation>
    </message>
    <message>
        <source>Brazil</source>
        <translation>브라질</translation>
    </message>
    <message>
        <source>Brunei</source>
        <translation>브루나이</translation>
    </message>
    <message>
        <source>Bulgaria</source>
        <translation>불가리아</translation>
    </message>
    <message>
        <source>Burkina-faso</source>
        <translation>부르키나파소</translation>
    </message>
    <message>
        <source>Burma</source>
        <translation>미얀마</translation>
    </message>
    <message>
        <source>Burundi</source>
        <translation>부룬디</translation>
    </message>
    <message>
        <source>Cameroon</source>
        <translation>카메룬</translation>
    </message>
    <message>
        <source>Canada</source>
        <translation>캐나다</translation>
    </message>
    <message>
        <source>Cayman Is.</source>
        <translation>케이맨 제도</translation>
    </message>
    <message>
        <source>Central African Republic</source>
        <translation>중앙아프리카 공화국</translation>
    </message>
    <message>
        <source>Chad</source>
        <translation>차드</translation>
    </message>
    <message>
        <source>Chile</source>
        <translation>칠레</translation>
    </message>
    <message>
        <source>China</source>
        <translation>중국</translation>
    </message>
    <message>
        <source>Colombia</source>
        <translation>콜롬비아</translation>
    </message>
    <message>
        <source>Congo</source>
        <translation>콩고</translation>
    </message>
    <message>
        <source>Cook Is.</source>
        <translation>쿡 제도</translation>
    </message>
    <message>
        <source>Costa Rica</source>
        <translation>코스타리카</translation>
    </message>
    <message>
        <source>Cuba</source>
        <translation>쿠바</translation>
    </message>
    <message>
        <source>Cyprus</source>
        <translation>키프로스</translation>
    </message>
    <message>
        <source>Czech Republic</source>
        <translation>체코</translation>
    </message>
    <message>
        <source>Denmark</source>
        <translation>덴마크</translation>
    </message>
    <message>
        <source>Djibouti</source>
        <translation>지부티</translation>
    </message>
    <message>
        <source>Dominica Rep.</source>
        <translation>도미니카 공화국</translation>
    </message>
    <message>
        <source>Ecuador</source>
        <translation>에콰도르</translation>
    </message>
    <message>
        <source>Egypt</source>
        <translation>이집트</translation>
    </message>
    <message>
        <source>EISalvador</source>
        <translation>엘살바도르</translation>
    </message>
    <message>
        <source>Estonia</source>
        <translation>에스토니아</translation>
    </message>
    <message>
        <source>Ethiopia</source>
        <translation>에티오피아</translation>
    </message>
    <message>
        <source>Fiji</source>
        <translation>피지</translation>
    </message>
    <message>
        <source>Finland</source>
        <translation>핀란드</translation>
    </message>
    <message>
        <source>France</source>
        <translation>프랑스</translation>
    </message>
    <message>
        <source>French Guiana</source>
        <translation>프랑스령 기아나</translation>
    </message>
    <message>
        <source>Gabon</source>
        <translation>가봉</translation>
    </message>
    <message>
        <source>Gambia</source>
        <translation>감비아</translation>
    </message>
    <message>
        <source>Georgia</source>
        <translation>조지아</translation>
    </message>
    <message>
        <source>Germany</source>
        <translation>독일</translation>
    </message>
    <message>
        <source>Ghana</source>
        <translation>가나</translation>
    </message>
    <message>
        <source>Gibraltar</source>
        <translation>지브롤터</translation>
    </message>
    <message>
        <source>Greece</source>
        <translation>그리스</translation>
    </message>
    <message>
        <source>Grenada</source>
        <translation>그레나다</translation>
    </message>
    <message>
        <source>Guam</source>
        <translation>괌</translation>
    </message>
    <message>
        <source>Guatemala</source>
        <translation>과테말라</translation>
    </message>
    <message>
        <source>Guinea</source>
        <translation>기니</translation>
    </message>
    <message>
        <source>Guyana</source>
        <translation>가이아나</translation>
    </message>
    <message>
        <source>Haiti</source>
        <translation>아이티</translation>
    </message>
    <message>
        <source>Honduras</source>
        <translation>온두라스</translation>
    </message>
    <message>
        <source>Hongkong, China</source>
        <translation>중국 홍콩</translation>
    </message>
    <message>
        <source>Hungary</source>
        <translation>헝가리</translation>
    </message>
    <message>
        <source>Iceland</source>
        <translation>아이슬란드</translation>
    </message>
    <message>
        <source>India</source>
        <translation>인도</translation>
    </message>
    <message>
        <source>Indonesia</source>
        <translation>인도네시아</translation>
    </message>
    <message>
        <source>Iran</source>
        <translation>이란</translation>
    </message>
    <message>
        <source>Iraq</source>
        <translation>이라크</translation>
    </message>
    <message>
        <source>Ireland</source>
        <translation>아일랜드</translation>
    </message>
    <message>
        <source>Israel</source>
        <translation>이스라엘</translation>
    </message>
    <message>
        <source>Italy</source>
        <translation>이탈리아</translation>
    </message>
    <message>
        <source>IvoryCoast</source>
        <translation>코트디부아르</translation>
    </message>
    <message>
        <source>Jamaica</source>
        <translation>자메이카</translation>
    </message>
    <message>
        <source>Japan</source>
        <translation>일본</translation>
    </message>
    <message>
        <source>Jordan</source>
        <translation>요르단</translation>
    </message>
    <message>
        <source>Kampuchea(Cambodia)</source>
        <translation>캄보디아</translation>
    </message>
    <message>
        <source>Kazakstan</source>
        <translation>카자흐스탄</translation>
    </message>
    <message>
        <source>Kenya</source>
        <translation>케냐</translation>
    </message>
    <message>
        <source>Korea</source>
        <translation>대한민국</translation>
    </message>
    <message>
        <source>Kuwait</source>
        <translation>쿠웨이트</translation>
    </message>
    <message>
        <source>Kyrgyzstan</source>
        <translation>키르기스스탄</translation>
    </message>
    <message>
        <source>Laos</source>
        <translation>라오스</translation>
    </message>
    <message>
        <source>Latvia</source>
        <translation>라트비아</translation>
    </message>
    <message>
        <source>Lebanon</source>
        <translation>레바논</translation>
    </message>
    <message>
        <source>Lesotho</source>
        <translation>레소토</translation>
    </message>
    <message>
        <source>Liberia</source>
        <translation>라이베리아</translation>
    </message>
    <message>
        <source>Libya</source>
        <translation>리비아</translation>
    </message>
    <message>
        <source>Liechtenstein</source>
        <translation>리히텐슈타인</translation>
    </message>
    <message>
        <source>Lithuania</source>
        <translation>리투아니아</translation>
    </message>
    <message>
        <source>Luxembourg</source>
        <translation>룩셈부르크</translation>
    </message>
    <message>
        <source>Macao, China</source>
        <translation>중국 마카오</translation>
    </message>
    <message>
        <source>Madagascar</source>
        <translation>마다가스카르</translation>
    </message>
    <message>
        <source>Malawi</source>
        <translation>말라위</translation>
    </message>
    <message>
        <source>Malaysia</source>
        <translation>말레이시아</translation>
    </message>
    <message>
        <source>Maldives</source>
        <translation>몰디브</translation>
    </message>
    <message>
        <source>Mali</source>
        <translation>말리</translation>
    </message>
    <message>
        <source>Malta</source>
        <translation>몰타</translation>
    </message>
    <message>
        <source>Mariana Is.</source>
        <translation>마리아나 제도</translation>
    </message>
    <message>
        <source>Martinique</source>
        <translation>마르티니크</translation>
    </message>
    <message>
        <source>Mauritius</source>
        <translation>모리셔스</translation>
    </message>
    <message>
        <source>Mexico</source>
        <translation>멕시코</translation>
    </message>
    <message>
        <source>Moldova, Republic of</source>
        <translation>몰도바</translation>
    </message>
    <message>
        <source>Monaco</source>
        <translation>모나코</translation>
    </message>
    <message>
        <source>Mongolia</source>
        <translation>몽골</translation>
    </message>
    <message>
        <source>Montserrat Is.</source>
        <translation>몬트세랫</translation>
    </message>
    <message>
        <source>Morocco</source>
        <translation>모로코</translation>
    </message>
    <message>
        <source>Mozambique</source>
        <translation>모잠비크</translation>
    </message>
    <message>
        <source>Namibia</source>
        <translation>나미비아</translation>
    </message>
    <message>
        <source>Nauru</source>
        <translation>나우루</translation>
    </message>
    <message>
        <source>Nepal</source>
        <translation>네팔</translation>
    </message>
    <message>
        <source>Netheriands Antilles</source>
        <translation>네덜란드령 안틸레스</translation>
    </message>
    <message>
        <source>Netheriands</source>
        <translation>네덜란드</translation>
    </message>
    <message>
        <source>NewZealand</source>
        <translation>뉴질랜드</translation>
    </message>
    <message>
        <source>Nicaragua</source>
        <translation>니카라과</translation>
    </message>
    <message>
        <source>Niger</source>
        <translation>니제르</translation>
    </message>
    <message>
        <source>Nigeria</source>
        <translation>나이지리아</translation>
    </message>
    <message>
        <source>North Korea</source>
        <translation>북한</translation>
    </message>
    <message>
        <source>Norway</source>
        <translation>노르웨이</translation>
    </message>
    <message>
        <source>Oman</source>
        <translation>오만</translation>
    </message>
    <message>
        <source>Pakistan</source>
        <translation>파키스탄</translation>
    </message>
    <message>
        <source>Panama</source>
        <translation>파나마</translation>
    </message>
    <message>
        <source>Papua New Cuinea</source>
        <translation>파푸아뉴기니</translation>
    </message>
    <message>
        <source>Paraguay</source>
        <translation>파라과이</translation>
    </message>
    <message>
        <source>Peru</source>
        <translation>페루</translation>
    </message>
    <message>
        <source>Philippines</source>
        <translation>필리핀</translation>
    </message>
    <message>
        <source>Poland</source>
        <translation>폴란드</translation>
    </message>
    <message>
        <source>Polynesia, French</source>
        <translation>프랑스령 폴리네시아</translation>
    </message>
    <message>
        <source>Portugal</source>
        <translation>포르투갈</translation>
    </message>
    <message>
        <source>PuertoRico</source>
        <translation>푸에르토리코</translation>
    </message>
    <message>
        <source>Qatar</source>
        <translation>카타르</translation>
    </message>
    <message>
        <source>Reunion</source>
        <translation>레위니옹</translation>
    </message>
    <message>
        <source>Romania</source>
        <translation>루마니아</translation>
    </message>
    <message>
        <source>Russia</source>
        <translation>러시아</translation>
    </message>
    <message>
        <source>Saint Lueia</source>
        <translation>세인트루시아</translation>
    </message>
    <message>
        <source>Saint Vincent</source>
        <translation>세인트빈센트</translation>
    </message>
    <message>
        <source>Samoa Eastern</source>
        <translation>동사모아(미국령)</translation>
    </message>
    <message>
        <source>Samoa Western</source>
        <translation>서사모아</translation>
    </message>
    <message>
        <source>San Marino</source>
        <translation>산마리노</translation>
    </message>
    <message>
        <source>Sao Tome and Principe</source>
        <translation>상투메 프린시페</translation>
    </message>
    <message>
        <source>Saudi Arabia</source>
        <translation>사우디아라비아</translation>
    </message>
    <message>
        <source>Senegal</source>
        <translation>세네갈</translation>
    </message>
    <message>
        <source>Seychelles</source>
        <translation>세이셸</translation>
    </message>
    <message>
        <source>Sierra Leone</source>
        <translation>시에라리온</translation>
    </message>
    <message>
        <source>Singapore</source>
        <translation>싱가포르</translation>
    </message>
    <message>
        <source>Slovakia</source>
        <translation>슬로바키아</translation>
    </message>
    <message>
        <source>Slovenia</source>
        <translation>슬로베니아</translation>
    </message>
    <message>
        <source>Solomon Is.</source>
        <translation>솔로몬 제도</translation>
    </message>
    <message>
        <source>Somali</source>
        <translation>소말리아</translation>
    </message>
    <message>
        <source>South Africa</source>
        <translation>남아프리카 공화국</translation>
    </message>
    <message>
        <source>Spain</source>
        <translation>스페인</translation>
    </message>
    <message>
        <source>Sri Lanka</source>
        <translation>스리랑카</translation>
    </message>
    <message>
        <source>Sudan</source>
        <translation>수단</translation>
    </message>
    <message>
        <source>Suriname</source>
        <translation>수리남</translation>
    </message>
    <message>
        <source>Swaziland</source>
        <translation>스와질란드</translation>
    </message>
    <message>
        <source>Sweden</source>
        <translation>스웨덴</translation>
    </message>
    <message>
        <source>Switzerland</source>
        <translation>스위스</translation>
    </message>
    <message>
        <source>Syria</source>
        <translation>시리아</translation>
    </message>
    <message>
        <source>Taiwan, China</source>
        <translation>중국 대만</translation>
    </message>
    <message>
        <source>Tajikstan</source>
        <translation>타지키스탄</translation>
    </message>
    <message>
        <source>Tanzania</source>
        <translation>탄자니아</translation>
    </message>
    <message>
        <source>Thailand</source>
        <translation>태국</translation>
    </message>
    <message>
        <source>Togo</source>
        <translation>토고</translation>
    </message>
    <message>
        <source>Tonga</source>
        <translation>통가</translation>
    </message>
    <message>
        <source>Trinidad and Tobago</source>
        <translation>트리니다드 토바고</translation>
    </message>
    <message>
        <source>Tunisia</source>
        <translation>튀니지</translation>
    </message>
    <message>
        <source>Turkey</source>
        <translation>튀르키예</translation>
    </message>
    <message>
        <source>Turkmenistan</source>
        <translation>투르크메니스탄</translation>
    </message>
    <message>
        <source>Uganda</source>
        <translation>우간다</translation>
    </message>
    <message>
        <source>Ukraine</source>
        <translation>우크라이나</translation>
    </message>
    <message>
        <source>United Arab Emirates</source>
        <translation>아랍에미리트</translation>
    </message>
    <message>
        <source>United Kiongdom</source>
        <translation>영국</translation>
    </message>
    <message>
        <source>United States of America</source>
        <translation>미국</translation>
    </message>
    <message>
        <source>Uruguay</source>
        <translation>우루과이</translation>
    </message>
    <message>
        <source>Uzbekistan</source>
        <translation>우즈베키스탄</translation>
    </message>
    <message>
        <source>Venezuela</source>
        <translation>베네수엘라</translation>
    </message>
    <message>
        <source>Vietnam</source>
        <translation>베트남</translation>
    </message>
    <message>
        <source>Yemen</source>
        <translation>예멘</translation>
    </message>
    <message>
        <source>Yugoslavia</source>
        <translation>유고슬라비아</translation>
    </message>
    <message>
        <source>Zimbabwe</source>
        <translation>짐바브웨</translation>
    </message>
    <message>
        <source>Zaire</source>
        <translation>자이르</translation>
    </message>
    <message>
        <source>Zambia</source>
        <translation>잠비아</translation>
    </message>
</context>
<context>
    <name>VEmojiListModel</name>
    <message>
        <source>beating</source>
        <translation>맞음</translation>
    </message>
    <message>
        <source>Arrogance</source>
        <translation>거만</translation>
    </message>
    <message>
        <source>despise</source>
        <translation>경멸</translation>
    </message>
    <message>
        <source>ShutUp</source>
        <translation>입 다물어</translation>
    </message>
    <message>
        <source>avarice</source>
        <translation>돈 밝힘</translation>
    </message>
    <message>
        <source>WipePerspiration</source>
        <translation>땀 닦기</translation>
    </message>
    <message>
        <source>BigRedLip</source>
        <translation>빨간 입술</translation>
    </message>
    <message>
        <source>BigLaugh</source>
        <translation>폭소</translation>
    </message>
    <message>
        <source>Proud</source>
        <translation>의기양양</translation>
    </message>
    <message>
        <source>daze</source>
        <translation>멍함</translation>
    </message>
    <message>
        <source>ThrowKiss</source>
        <translation>손키스</translation>
    </message>
    <message>
        <source>Struggle</source>
        <translation>분투</translation>
    </message>
    <message>
        <source>Anger</source>
        <translation>분노</translation>
    </message>
    <message>
        <source>embarrassed</source>
        <translation>난처</translation>
    </message>
    <message>
        <source>Shy</source>
        <translation>수줍음</translation>
    </message>
    <message>
        <source>ASERE</source>
        <translation>얍</translation>
    </message>
    <message>
        <source>smirk</source>
        <translation>음흉한 웃음</translation>
    </message>
    <message>
        <source>false</source>
        <translation>교활</translation>
    </message>
    <message>
        <source>Hunger</source>
        <translation>배고픔</translation>
    </message>
    <message>
        <source>Panic</source>
        <translation>공포</translation>
    </message>
    <message>
        <source>Frightened</source>
        <translation>깜짝</translation>
    </message>
    <message>
        <source>wit</source>
        <translation>재치</translation>
    </message>
    <message>
        <source>happy</source>
        <translation>기쁨</translation>
    </message>
    <message>
        <source>nose-picking</source>
        <translation>코 후비기</translation>
    </message>
    <message>
        <source>Cry</source>
        <translation>울음</translation>
    </message>
    <message>
        <source>Skeleton</source>
        <translation>해골</translation>
    </message>
    <message>
        <source>Trapped</source>
        <translation>졸림</translation>
    </message>
    <message>
        <source>ColdSweat</source>
        <translation>식은땀</translation>
    </message>
    <message>
        <source>Blush</source>
        <translation>얼굴 붉힘</translation>
    </message>
    <message>
        <source>Sweat</source>
        <translation>땀</translation>
    </message>
    <message>
        <source>ActingCute</source>
        <translation>애교</translation>
    </message>
    <message>
        <source>Abuse</source>
        <translation>욕설</translation>
    </message>
    <message>
        <source>BeGrieved</source>
        <translation>슬픔</translation>
    </message>
    <message>
        <source>Vomiting</source>
        <translation>구토</translation>
    </message>
    <message>
        <source>Knock</source>
        <translation>때리기</translation>
    </message>
    <message>
        <source>Kiss</source>
        <translation>뽀뽀</translation>
    </message>
    <message>
        <source>Embarrassing</source>
        <translation>망신</translation>
    </message>
    <message>
        <source>Saucy</source>
        <translation>반함</translation>
    </message>
    <message>
        <source>SpecialVexed</source>
        <translation>짜증</translation>
    </message>
    <message>
        <source>Angry</source>
        <translation>화남</translation>
    </message>
    <message>
        <source>Sleep</source>
        <translation>잠</translation>
    </message>
    <message>
        <source>sorry</source>
        <translation>미안</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>불운</translation>
    </message>
    <message>
        <source>mischief</source>
        <translation>장난</translation>
    </message>
    <message>
        <source>Naughty</source>
        <translation>개구쟁이</translation>
    </message>
    <message>
        <source>surrender</source>
        <translation>항복</translation>
    </message>
    <message>
        <source>SecretlyLaugh</source>
        <translation>킥킥</translation>
    </message>
    <message>
        <source>VomitingBlood</source>
        <translation>피 토함</translation>
    </message>
    <message>
        <source>Injustice</source>
        <translation>억울</translation>
    </message>
    <message>
        <source>Smile</source>
        <translation>미소</translation>
    </message>
    <message>
        <source>facepalm</source>
        <translation>손으로 얼굴 가림</translation>
    </message>
    <message>
        <source>boring</source>
        <translation>심심</translation>
    </message>
    <message>
        <source>speechless</source>
        <translation>할 말 없음</translation>
    </message>
    <message>
        <source>Laugh</source>
        <translation>웃음</translation>
    </message>
    <message>
        <source>SHH</source>
        <translation>쉿</translation>
    </message>
    <message>
        <source>Insidious</source>
        <translation>음흉</translation>
    </message>
    <message>
        <source>Doubt</source>
        <translation>의문</translation>
    </message>
    <message>
        <source>Dizzy</source>
        <translation>어지러움</translation>
    </message>
    <message>
        <source>Goodbye</source>
        <translation>안녕</translation>
    </message>
    <message>
        <source>frown</source>
        <translation>찡그림</translation>
    </message>
</context>
<context>
    <name>VTranslationSwitchPopupWindow</name>
    <message>
        <source>Chinese simplified</source>
        <translation>중국어(간체)</translation>
    </message>
    <message>
        <source>English</source>
        <translation>영어</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>일본어</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>한국어</translation>
    </message>
    <message>
        <source>Chinese traditional</source>
        <translation>중국어(번체)</translation>
    </message>
    <message>
        <source>French</source>
        <translation>프랑스어</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>스페인어</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>태국어</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>아랍어</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>러시아어</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>포르투갈어</translation>
    </message>
    <message>
        <source>German</source>
        <translation>독일어</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>이탈리아어</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>그리스어</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>네덜란드어</translation>
    </message>
    <message>
        <source>Polish</source>
        <translation>폴란드어</translation>
    </message>
    <message>
        <source>Bulgarian</source>
        <translation>불가리아어</translation>
    </message>
    <message>
        <source>Danish</source>
        <translation>덴마크어</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>핀란드어</translation>
    </message>
    <message>
        <source>Estonian</source>
        <translation>에스토니아어</translation>
    </message>
    <message>
        <source>Czech</source>
        <translation>체코어</translation>
    </message>
    <message>
        <source>Romanian</source>
        <translation>루마니아어</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>스웨덴어</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>베트남어</translation>
    </message>
    <message>
        <source>Hungarian</source>
        <translation>헝가리어</translation>
    </message>
    <message>
        <source>Slovenian</source>
        <translation>슬로베니아어</translation>
    </message>
</context>
<context>
    <name>VLoginPage</name>
    <message>
        <source>Welcome to</source>
        <translation>환영합니다</translation>
    </message>
    <message>
        <source>Start your digital life here</source>
        <translation>여기서 디지털 라이프를 시작하세요</translation>
    </message>
    <message>
        <source>Mobile Scan
QR code login</source>
        <translation>휴대폰으로 스캔
QR 코드로 로그인</translation>
    </message>
    <message>
        <source>Desktop Tesmo Chat needs to be used with your mobile phone to log in</source>
        <translation>데스크톱 Tesmo Chat은 휴대폰과 함께 사용해 로그인해야 합니다</translation>
    </message>
    <message>
        <source>登录认证中...</source>
        <translation>로그인 인증 중...</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>Mobile number</source>
        <translation>휴대폰 번호</translation>
    </message>
    <message>
        <source>请输入手机号码</source>
        <translation>휴대폰 번호를 입력하세요</translation>
    </message>
    <message>
        <source>SMS verification code</source>
        <translation>SMS 인증번호</translation>
    </message>
    <message>
        <source>请输入验证码</source>
        <translation>인증번호를 입력하세요</translation>
    </message>
    <message>
        <source>Phone format Incorrect, please re-enter</source>
        <translation>휴대폰 번호 형식이 올바르지 않습니다. 다시 입력하세요</translation>
    </message>
    <message>
        <source>登  录</source>
        <translation>로그인</translation>
    </message>
    <message>
        <source>验证码错误，请重新输入</source>
        <translation>인증번호가 틀렸습니다. 다시 입력하세요</translation>
    </message>
    <message>
        <source>Login means read and agree </source>
        <translation>로그인 시 다음에 동의합니다: </translation>
    </message>
    <message>
        <source>the terms</source>
        <translation>이용약관</translation>
    </message>
    <message>
        <source>Please agree the terms</source>
        <translation>먼저 이용약관에 동의하세요</translation>
    </message>
</context>
<context>
    <name>VOneKeyToInviteContentCom</name>
    <message>
        <source>Only supports VCF formats</source>
        <translation>VCF 형식만 지원합니다</translation>
    </message>
    <message>
        <source>Download template</source>
        <translation>템플릿 다운로드</translation>
    </message>
    <message>
        <source>Open template folder</source>
        <translation>템플릿 폴더 열기</translation>
    </message>
    <message>
        <source>Save template file</source>
        <translation>템플릿 파일 저장</translation>
    </message>
    <message>
        <source>contacts%1</source>
        <translation>연락처%1</translation>
    </message>
    <message>
        <source>Template download succeeded</source>
        <translation>템플릿을 다운로드했습니다</translation>
    </message>
    <message>
        <source>Template download failed</source>
        <translation>템플릿을 다운로드하지 못했습니다</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>파일 선택</translation>
    </message>
    <message>
        <source>Please choose a file</source>
        <translation>파일을 선택하세요</translation>
    </message>
    <message>
        <source>Start to invite</source>
        <translation>초대 시작</translation>
    </message>
    <message>
        <source>Inviting...</source>
        <translation>초대 중...</translation>
    </message>
    <message>
        <source>Invitation success</source>
        <translation>초대 완료</translation>
    </message>
    <message>
        <source>Invitation failed</source>
        <translation>초대 실패</translation>
    </message>
</context>
<context>
    <name>VCheckUpdatePopupWindow</name>
    <message>
        <source>Version Update</source>
        <translation>버전 업데이트</translation>
    </message>
    <message>
        <source>Discover new version</source>
        <translation>새 버전이 있습니다</translation>
    </message>
    <message>
        <source>Version：%1</source>
        <translation>버전: %1</translation>
    </message>
    <message>
        <source>Size：%1</source>
        <translation>크기: %1</translation>
    </message>
    <message>
        <source>Update log：</source>
        <translation>업데이트 내용:</translation>
    </message>
    <message>
        <source>Update now</source>
        <translation>업데이트</translation>
    </message>
</context>
<context>
    <name>VSyncToContactsPopupWindow</name>
    <message>
        <source>Sync to contacts</source>
        <translation>연락처에 동기화</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>연락처</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>그룹</translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>모두 선택</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>VForwardPopupWindow</name>
    <message>
        <source>Forward to</source>
        <translation>전달 대상</translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation>연락처</translation>
    </message>
    <message>
        <source>Groups</source>
        <translation>그룹</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>VSyncToContactsConfirmPopupWindow</name>
    <message>
        <source>Sync to</source>
        <translation>동기화 대상</translation>
    </message>
    <message>
        <source>To use the message sync function, you need to &quot;check and sync&quot;. Do you want to &quot;check&quot; it?</source>
        <translation>메시지 동기화 기능을 사용하려면 &quot;선택 후 동기화&quot;가 필요합니다. 지금 &quot;선택&quot;하시겠습니까?</translation>
    </message>
    <message>
        <source>No more prompts next time</source>
        <translation>다음부터 알리지 않기</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>VReceiveKickOutPopupWindow</name>
    <message>
        <source>Tips</source>
        <translation>알림</translation>
    </message>
    <message>
        <source>Your account is logged in on another device at %1. This client has logged out. If that is not you, please change your login password in time.</source>
        <translation>%1에 다른 기기에서 계정에 로그인하여 이 클라이언트에서 로그아웃되었습니다. 본인이 아니라면 즉시 로그인 비밀번호를 변경하세요.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>VConnectStatusBar</name>
    <message>
        <source>Current network is not available, please check your network</source>
        <translation>현재 네트워크를 사용할 수 없습니다. 네트워크를 확인하세요</translation>
    </message>
    <message>
        <source>Network is connecting...</source>
        <translation>네트워크 연결 중...</translation>
    </message>
</context>
<context>
    <name>VMessageRedEnvelope</name>
    <message>
        <source>[You sent a Tesmo Chat red envelope]</source>
        <translation>[Tesmo Chat 레드 패킷을 보냈습니다]</translation>
    </message>
    <message>
        <source>[You receive a Tesmo Chat red envelope, please check it on your phone]</source>
        <translation>[Tesmo Chat 레드 패킷을 받았습니다. 휴대폰에서 확인하세요]</translation>
    </message>
</context>
<context>
    <name>VScreenshotMenu</name>
    <message>
        <source>Screenshot%1</source>
        <translation>스크린샷%1</translation>
    </message>
    <message>
        <source>Hide Tesmo Chat screenshot</source>
        <translation>스크린샷 찍을 때 Tesmo Chat 숨기기</translation>
    </message>
</context>
<context>
    <name>VSendFileMsgCom</name>
    <message>
        <source>Sending...</source>
        <translation>보내는 중...</translation>
    </message>
    <message>
        <source>Send failed</source>
        <translation>보내기 실패</translation>
    </message>
</context>
<context>
    <name>VSendVerificationCode</name>
    <message>
        <source>获取验证码</source>
        <translation>인증번호 받기</translation>
    </message>
    <message>
        <source>重新获取</source>
        <translation>다시 받기</translation>
    </message>
</context>
<context>
    <name>VUsingTermsContent</name>
    <message>
        <source>使用条款</source>
        <translation>이용약관</translation>
    </message>
    <message>
        <source>1. Registration. To use Tesmo Chat you register an account with your mobile phone number and the verification code sent to it. The information you give must be true and your own.
2. Your account. The account is for your personal use only. Keep your phone and your codes safe; you are responsible for everything done with your account. Tell us at once if it is used without your permission.
3. Use of the service. Do not use the service to send unlawful, fraudulent, abusive or infringing content, to spread spam or malicious software, or to disturb other users or the service itself.
4. Content. You keep the rights to what you send. Messages, pictures and files are stored on your devices and on our servers only as far as the service needs them.
5. Digital assets. Price charts, quotes and red envelopes are shown for information only and are no investment advice.
6. Changes and termination. We may change or end the service, or suspend accounts that break these terms. The terms in force are those shown in the latest version of the program.</source>
        <translation>1. 가입. Tesmo Chat을 이용하려면 휴대폰 번호와 그 번호로 전송된 인증번호로 계정을 등록해야 합니다. 제공하는 정보는 사실이어야 하며 본인의 것이어야 합니다.
2. 계정. 계정은 본인만 사용할 수 있습니다. 휴대폰과 인증번호를 안전하게 보관하세요. 계정으로 이루어지는 모든 행위에 대한 책임은 본인에게 있습니다. 허락 없이 계정이 사용된 경우 즉시 알려 주세요.
3. 서비스 이용. 불법적이거나 사기성, 모욕적이거나 권리를 침해하는 내용을 보내거나, 스팸이나 악성 소프트웨어를 퍼뜨리거나, 다른 사용자나 서비스 자체를 방해하는 데 서비스를 이용해서는 안 됩니다.
4. 콘텐츠. 보낸 콘텐츠에 대한 권리는 본인에게 있습니다. 메시지, 사진, 파일은 서비스에 필요한 범위에서만 사용자의 기기와 당사 서버에 저장됩니다.
5. 디지털 자산. 가격 차트, 시세, 레드 패킷은 참고용으로만 표시되며 투자 조언이 아닙니다.
6. 변경 및 해지. 당사는 서비스를 변경하거나 종료할 수 있으며, 이 약관을 위반한 계정을 정지할 수 있습니다. 유효한 약관은 프로그램의 최신 버전에 표시된 약관입니다.</translation>
    </message>
</context>
<context>
    <name>VContactInfoPopupWindow</name>
    <message>
        <source>Summary:%1</source>
        <translation>소개: %1</translation>
    </message>
</context>
<context>
    <name>VCountryCodeSelector</name>
    <message>
        <source>Search</source>
        <translation>검색</translation>
    </message>
</context>
<context>
    <name>VEmojiPopupWindow</name>
    <message>
        <source>Function is developing, please try on next version</source>
        <translation>개발 중인 기능입니다. 다음 버전에서 이용해 주세요</translation>
    </message>
</context>
<context>
    <name>VGroupsListCom</name>
    <message>
        <source> members</source>
        <translation> 명</translation>
    </message>
</context>
<context>
    <name>VMessageAudio</name>
    <message>
        <source>Tesmo Chat translate</source>
        <translation>Tesmo Chat 번역</translation>
    </message>
</context>
<context>
    <name>VMessageNotSupport</name>
    <message>
        <source>[The message is not supported in this version, please check it on your phone]</source>
        <translation>[이 버전에서는 지원하지 않는 메시지입니다. 휴대폰에서 확인하세요]</translation>
    </message>
</context>
<context>
    <name>VMessageText</name>
    <message>
        <source>Tesmo Chat translate</source>
        <translation>Tesmo Chat 번역</translation>
    </message>
</context>
<context>
    <name>VRevokeNotifyMsgCom</name>
    <message>
        <source>Re-edit</source>
        <translation>다시 편집</translation>
    </message>
</context>
<context>
    <name>VScreenshot</name>
    <message>
        <source>Save as</source>
        <translation>다른 이름으로 저장</translation>
    </message>
</context>
<context>
    <name>VSessionListMenu</name>
    <message>
        <source>Delete chat</source>
        <translation>채팅 삭제</translation>
    </message>
</context>
<context>
    <name>VTimeMsgCom</name>
    <message>
        <source>Yesterday</source>
        <translation>어제</translation>
    </message>
</context>
<context>
    <name>VSingleInstance</name>
    <message>
        <source>Tesmo Chat is already running but does not respond. Close it, or end it if it hangs, then start Tesmo Chat again.</source>
        <translation>Tesmo Chat이 이미 실행 중이지만 응답하지 않습니다. 프로그램을 닫거나, 멈춘 경우 강제로 종료한 뒤 Tesmo Chat을 다시 시작하세요.</translation>
    </message>
</context>
</TS>
