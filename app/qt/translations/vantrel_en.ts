<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>HarvestFailure</name>
    <message>
        <source>网址为空，请先输入要获取的网页地址。</source>
        <translation>The URL box is empty. Type the address of a web page first.</translation>
    </message>
    <message>
        <source>无法获取网址 %1：%2</source>
        <translation>Cannot fetch %1: %2</translation>
    </message>
    <message>
        <source>找不到主机 %1，请检查网址是否正确。</source>
        <translation>Host %1 was not found. Check that the URL is right.</translation>
    </message>
    <message>
        <source>找不到代理服务器 %1。</source>
        <translation>Proxy server %1 was not found.</translation>
    </message>
    <message>
        <source>无法连接到 %1：%2</source>
        <translation>Cannot connect to %1: %2</translation>
    </message>
    <message>
        <source>连接 %1 超时（%2 秒）。</source>
        <translation>Connecting to %1 timed out (%2 s).</translation>
    </message>
    <message>
        <source>%1 停止发送数据，网页没有收完。</source>
        <translation>Nothing more came from %1, so the page did not arrive in full.</translation>
    </message>
    <message>
        <source>从 %1 接收网页太慢，已停止。</source>
        <translation>The page from %1 arrived too slowly and was stopped.</translation>
    </message>
    <message>
        <source>%2 秒内没有收到 %1 的响应。</source>
        <translation>No response came from %1 within %2 s.</translation>
    </message>
    <message>
        <source>与 %1 通信超时（%2 秒）：%3</source>
        <translation>Talking to %1 timed out (%2 s): %3</translation>
    </message>
    <message>
        <source>%1 的证书不受信任，未建立安全连接。</source>
        <translation>The certificate of %1 is not trusted, so no secure connection was made.</translation>
    </message>
    <message>
        <source>证书与主机名 %1 不符，未建立安全连接。</source>
        <translation>The certificate does not match the host name %1, so no secure connection was made.</translation>
    </message>
    <message>
        <source>与 %1 的安全连接失败：%2</source>
        <translation>The secure connection to %1 failed: %2</translation>
    </message>
    <message>
        <source>网页重定向次数过多，最后一次转到 %1。</source>
        <translation>The page was redirected too many times, the last time to %1.</translation>
    </message>
    <message>
        <source>%1 的响应头太大，无法读取。</source>
        <translation>The response header from %1 is too large to read.</translation>
    </message>
    <message>
        <source>%1 的应答不是 HTTP 响应。</source>
        <translation>The answer from %1 is not an HTTP response.</translation>
    </message>
    <message>
        <source>%1 没有应答就关闭了连接。</source>
        <translation>The connection to %1 was closed without an answer.</translation>
    </message>
    <message>
        <source>从 %1 接收网页时连接中断：%2</source>
        <translation>The connection broke off while the page came from %1: %2</translation>
    </message>
    <message>
        <source>服务器返回错误 HTTP %1，该网页中没有邮箱地址。</source>
        <translation>The server answered with the error HTTP %1, and there is no e-mail address on that page.</translation>
    </message>
    <message>
        <source>网页太大，只读取了前 %1 字节，其中没有邮箱地址。</source>
        <translation>The page is too large: only its first %1 bytes were read, and they hold no e-mail address.</translation>
    </message>
    <message>
        <source>网页在 %1 秒内没有收完，只收到 %2 字节，其中没有邮箱地址。</source>
        <translation>The page did not arrive in full within %1 s: only %2 bytes came, and they hold no e-mail address.</translation>
    </message>
    <message>
        <source>无法获取网页：%1</source>
        <translation>Cannot fetch the page: %1</translation>
    </message>
    <message>
        <source>代理服务器 %1</source>
        <translation>the proxy server %1</translation>
    </message>
    <message>
        <source>%1 的 %2 端口</source>
        <translation>%1 port %2</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>网址</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>开始获取</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>关于作者</source>
        <translation>About</translation>
    </message>
    <message>
        <source>结果</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>信息：</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Vantrel 由 Vantrel 开发组编写&#x3000;网站：https://vantrel.example.org&#x3000;联系邮箱：team@vantrel.example.org</source>
        <translation>Vantrel is written by the Vantrel team.  Website: https://vantrel.example.org  E-mail: team@vantrel.example.org</translation>
    </message>
    <message>
        <source>正则创建失败，请检查正则表达式语句是否有误！</source>
        <translation>The search pattern could not be created, so the page was not searched.</translation>
    </message>
    <message>
        <source>匹配失败，请检检查正则语句是否有误，数量：0</source>
        <translation>No e-mail address was found on this page.</translation>
    </message>
</context>
<context>
    <name>WindowProgram</name>
    <message>
        <source>vantrel：需要图形会话（DISPLAY 和 WAYLAND_DISPLAY 都没有设置）；没有图形会话时，请在命令行获取：vantrel-harvest 网址</source>
        <translation>vantrel: needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); without one, harvest from the command line: vantrel-harvest URL</translation>
    </message>
</context>
</TS>
