"""The phone's side of 手机上传 in a real browser: Debian's Chromium, headless, at a phone's
screen size, opens the address read from the 批改 window's QR code, sends photos from the
"album" and waits for what the computer made of each. Run with Debian's own python3, where
selenium is installed, and Debian's chromedriver.

    phone_upload_e2e.py ADDRESS PICTURE PHOTO:EXPECTED...

Each PHOTO is sent; EXPECTED is a text its row must come to show. PICTURE: a screenshot of
the page at the end.
"""
import os
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

address, picture = sys.argv[1], sys.argv[2]
photos = [argument.split(":", 1) for argument in sys.argv[3:]]
PATIENCE = 90  # seconds for every photo to be graded and its score to reach the page

options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ("--headless=new", "--disable-gpu", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--no-first-run",
             "--user-data-dir=" + os.path.join(os.path.dirname(picture), "chromium-profile")):
    options.add_argument(flag)
# Chromium will not start as root without it; the project's users are not root.
if hasattr(os, "geteuid") and os.geteuid() == 0:
    options.add_argument("--no-sandbox")
options.add_experimental_option("mobileEmulation", {
    "deviceMetrics": {"width": 390, "height": 844, "pixelRatio": 3},
    "userAgent": "Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like "
                 "Gecko) Chrome/120.0 Mobile Safari/537.36"})
browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
failures = []
try:
    browser.get(address)
    if "手机上传" not in browser.title:
        failures.append("the page is titled %r" % browser.title)
    browser.find_element(By.ID, "album").send_keys("\n".join(path for path, _ in photos))
    deadline = time.time() + PATIENCE
    states = []
    while time.time() < deadline:
        states = [row.text for row in browser.find_elements(By.CSS_SELECTOR, "#photos li .state")]
        if len(states) == len(photos) and all(
                expected in state for state, (_, expected) in zip(states, photos)):
            break
        time.sleep(0.5)
    for state, (path, expected) in zip(states + [""] * len(photos), photos):
        if expected not in state:
            failures.append("%s shows %r, not %r" % (os.path.basename(path), state, expected))
    browser.save_screenshot(picture)
finally:
    browser.quit()
for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
