#!/usr/bin/env python3
"""Writes the benchmark pages, deterministically (fixed seed); they are never committed.

  make_page.py mixed PATH SIZE_MB ADDRESSES [ENCODING]   text of ordinary words (Chinese and
                                              English), with ADDRESSES e-mail addresses spread
                                              through it
  make_page.py sparse PATH SIZE_MB ADDRESSES [ENCODING]  HTML: markup, links and long runs of
                                              Chinese text, with ADDRESSES addresses in mailto links
  make_page.py linear PATH SIZE_MB            "a." repeated, then one address at the end

ENCODING is gbk (the default) or utf-8: the Chinese text is written in it, nothing else changes.
The pages say nothing of their encoding, so a harvest learns it from the bytes.
"""
import random
import sys

WORDS_EN = [b"the", b"quick", b"brown", b"fox", b"jumps", b"over", b"lazy", b"dog", b"contact",
            b"page", b"price", b"order", b"2026", b"shop", b"news", b"about", b"home", b"-", b"a.b",
            b"x_y", b"mail", b"at", b"dot", b"www.example.com", b"user@", b"@host", b"v1.2.3"]
WORDS_ZH = ["联系", "我们", "邮箱", "地址", "电话", "公司", "产品", "价格", "新闻", "关于", "首页", "客服"]


def filler(rng, size, encoding):
    """About `size` bytes of words separated by blanks and line breaks."""
    words = WORDS_EN + [w.encode(encoding) for w in WORDS_ZH]
    block = []
    total = 0
    while total < 65536:
        w = rng.choice(words)
        sep = b"\r\n" if rng.random() < 0.05 else b" "
        block.append(w + sep)
        total += len(w) + len(sep)
    block = b"".join(block)
    reps = size // len(block) + 1
    return whole_characters((block * reps)[:size], encoding)


def whole_characters(data, encoding):
    """`data` without a UTF-8 character cut short at its end (GBK pages are kept as they were)."""
    return data if encoding == "gbk" else data.decode(encoding, "ignore").encode(encoding)


def address(rng, i):
    local = rng.choice([b"info", b"sales", b"a.b", b"first-last", b"x+tag", b"Admin"]) + str(i).encode()
    host = rng.choice([b"example.com", b"mail.example.org", b"shop-1.example.co.uk", b"EXAMPLE.NET"])
    return local + b"@" + host


def mixed(path, size_mb, count, encoding):
    rng = random.Random(936)
    size = size_mb * 1024 * 1024
    base = filler(rng, max(size - count * 34, 0), encoding)  # leave room for the addresses
    step = len(base) // (count + 1)
    parts = []
    pos = 0
    for i in range(count):
        cut = base.rfind(b" ", pos, pos + step) if step > 1 else -1
        if cut <= pos:
            cut = pos + step
        parts.append(base[pos:cut])
        parts.append(b" " + address(rng, i) + b" ")
        pos = cut
    parts.append(base[pos:])
    with open(path, "wb") as f:
        f.write(b"".join(parts))


SENTENCES_ZH = [
    "本公司成立于二零零八年，主要经营电子产品与日用百货。", "欢迎各位新老客户来电咨询。",
    "我们的客服人员将在工作时间内尽快回复您的留言。", "价格如有变动，以实际成交为准。",
    "请在下单前仔细阅读购物须知。", "新闻动态：春季新品已全面上市，敬请关注。"]
TAGS = [b'<div class="item">', b"</div>\n", b'<p class="text">', b"</p>\n",
        b'<a href="/news/2026/03/page.html?id=17&amp;ref=home">', b"</a>",
        b'<span style="color:#333;font-size:14px">', b"</span>", b"<br/>\n",
        b'<img src="/img/logo_01.png" alt="">', b'<li><a href="/shop/list.html">', b"</a></li>\n"]


def sparse_filler(rng, size, encoding):
    """About `size` bytes of HTML markup around sentences of Chinese text."""
    sentences = [s.encode(encoding) for s in SENTENCES_ZH]
    block = []
    total = 0
    while total < 262144:
        piece = rng.choice(TAGS) if rng.random() < 0.3 else rng.choice(sentences)
        block.append(piece)
        total += len(piece)
    block = b"".join(block)
    return whole_characters((block * (size // len(block) + 1))[:size], encoding)


def sparse(path, size_mb, count, encoding):
    rng = random.Random(20261212)
    size = size_mb * 1024 * 1024
    link = 80
    base = sparse_filler(rng, max(size - count * link, 0), encoding)
    step = len(base) // (count + 1)
    parts = []
    pos = 0
    for i in range(count):
        cut = base.find(b"<", pos + step) if step > 1 else -1
        if cut < 0:
            cut = pos + step
        parts.append(base[pos:cut])
        a = address(rng, i)
        parts.append(b'<a href="mailto:' + a + b'">' + a + b"</a>")
        pos = cut
    parts.append(base[pos:])
    with open(path, "wb") as f:
        f.write(b"".join(parts))


def linear(path, size_mb):
    size = size_mb * 1024 * 1024
    with open(path, "wb") as f:
        f.write(b"a." * (size // 2) + b" last@example.com\n")


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    encoding = sys.argv[5] if len(sys.argv) > 5 else "gbk"
    if kind == "mixed":
        mixed(path, int(sys.argv[3]), int(sys.argv[4]), encoding)
    elif kind == "sparse":
        sparse(path, int(sys.argv[3]), int(sys.argv[4]), encoding)
    elif kind == "linear":
        linear(path, int(sys.argv[3]))
    else:
        sys.exit("usage: make_page.py mixed|sparse PATH SIZE_MB ADDRESSES [gbk|utf-8] | "
                 "linear PATH SIZE_MB")
