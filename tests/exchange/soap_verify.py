#!/usr/bin/env python3
"""Checks the WS-Security signature of a signed SOAP request on its own:
lxml's exclusive canonicalisation of the referenced element and of SignedInfo,
the `openssl` command with the GOST engine for the GOST R 34.11-94 digest and
the GOST R 34.10-2001 signature value against the certificate of the binary
security token.

    soap_verify.py REQUEST_FILE WORK_DIR

Prints "OK" and exits 0 when both hold; otherwise prints why and exits 1."""

import base64
import os
import subprocess
import sys

from lxml import etree

DS = "http://www.w3.org/2000/09/xmldsig#"
WSSE = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"
WSU = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"
EXC_C14N = "http://www.w3.org/2001/10/xml-exc-c14n#"
SIGNATURE_METHOD = "http://www.w3.org/2001/04/xmldsig-more#gostr34102001-gostr3411"
DIGEST_METHOD = "http://www.w3.org/2001/04/xmldsig-more#gostr3411"

CONF = """openssl_conf = openssl_init
[openssl_init]
engines = engine_section
[engine_section]
gost = gost_section
[gost_section]
engine_id = gost
default_algorithms = ALL
"""


def fail(reason):
    print(reason)
    sys.exit(1)


def openssl(work, *args, data=None):
    env = dict(os.environ, OPENSSL_CONF=os.path.join(work, "gost.cnf"))
    return subprocess.run(["openssl", *args], input=data, capture_output=True, env=env, cwd=work)


def by_id(root, ident):
    found = root.xpath("//*[@wsu:Id=$id]", namespaces={"wsu": WSU}, id=ident)
    return found[0] if len(found) == 1 else None


def main():
    if len(sys.argv) != 3:
        fail("usage: soap_verify.py REQUEST_FILE WORK_DIR")
    path, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    with open(os.path.join(work, "gost.cnf"), "w") as f:
        f.write(CONF)

    parser = etree.XMLParser(resolve_entities=False, no_network=True, remove_blank_text=False)
    root = etree.parse(path, parser).getroot()
    ns = {"ds": DS, "wsse": WSSE}
    signatures = root.xpath("//ds:Signature", namespaces=ns)
    if len(signatures) != 1:
        fail("expected one signature, found %d" % len(signatures))
    sig = signatures[0]
    if sig.xpath("string(ds:SignedInfo/ds:CanonicalizationMethod/@Algorithm)", namespaces=ns) != EXC_C14N:
        fail("canonicalisation is not exclusive")
    if sig.xpath("string(ds:SignedInfo/ds:SignatureMethod/@Algorithm)", namespaces=ns) != SIGNATURE_METHOD:
        fail("unexpected signature method")
    refs = sig.xpath("ds:SignedInfo/ds:Reference", namespaces=ns)
    if len(refs) != 1:
        fail("expected one reference")
    ref = refs[0]
    if ref.xpath("string(ds:DigestMethod/@Algorithm)", namespaces=ns) != DIGEST_METHOD:
        fail("unexpected digest method")
    transforms = ref.xpath("ds:Transforms/ds:Transform/@Algorithm", namespaces=ns)
    if transforms != [EXC_C14N]:
        fail("unexpected transforms %r" % transforms)
    uri = ref.get("URI", "")
    if not uri.startswith("#"):
        fail("the reference is not to an element of the message")
    target = by_id(root, uri[1:])
    if target is None:
        fail("referenced element %s not found" % uri)

    body_c14n = etree.tostring(target, method="c14n", exclusive=True, with_comments=False)
    digest = openssl(work, "dgst", "-md_gost94", "-binary", data=body_c14n)
    if digest.returncode != 0:
        fail("openssl dgst failed: " + digest.stderr.decode(errors="replace"))
    expected = base64.b64decode(ref.xpath("string(ds:DigestValue)", namespaces=ns))
    if digest.stdout != expected:
        fail("digest mismatch")

    token_uri = sig.xpath("string(ds:KeyInfo/wsse:SecurityTokenReference/wsse:Reference/@URI)",
                          namespaces=ns)
    token = by_id(root, token_uri[1:]) if token_uri.startswith("#") else None
    if token is None or token.tag != "{%s}BinarySecurityToken" % WSSE:
        fail("security token %r not found" % token_uri)
    with open(os.path.join(work, "token.der"), "wb") as f:
        f.write(base64.b64decode("".join(token.text.split())))
    pub = openssl(work, "x509", "-inform", "DER", "-in", "token.der", "-pubkey", "-noout")
    if pub.returncode != 0:
        fail("the token holds no certificate: " + pub.stderr.decode(errors="replace"))
    with open(os.path.join(work, "token.pub"), "wb") as f:
        f.write(pub.stdout)

    signed_info = sig.find("{%s}SignedInfo" % DS)
    with open(os.path.join(work, "signedinfo.c14n"), "wb") as f:
        f.write(etree.tostring(signed_info, method="c14n", exclusive=True, with_comments=False))
    with open(os.path.join(work, "signature.bin"), "wb") as f:
        f.write(base64.b64decode(sig.xpath("string(ds:SignatureValue)", namespaces=ns)))
    check = openssl(work, "dgst", "-md_gost94", "-verify", "token.pub", "-signature",
                    "signature.bin", "signedinfo.c14n")
    if check.returncode != 0:
        fail("signature value mismatch: " + (check.stdout + check.stderr).decode(errors="replace"))
    print("OK")


if __name__ == "__main__":
    main()
