'use strict';
// The phone's side of 手机上传: each photo sent on its own with its progress, sent again where
// the network failed, and what the computer made of it, looked for every few seconds.
const token = new URLSearchParams(location.search).get('t') || '';
const withToken = (path) => path + '?t=' + encodeURIComponent(token);
const largest = 30 * 1024 * 1024;
const list = document.getElementById('photos');
const sent = new Map(); // the computer's number of a photo → its row

function row(file) {
  const item = document.createElement('li');
  const name = document.createElement('div');
  name.className = 'name';
  name.textContent = file.name || '照片';
  const bar = document.createElement('progress');
  bar.max = 1;
  bar.value = 0;
  const state = document.createElement('div');
  state.className = 'state';
  const again = document.createElement('button');
  again.textContent = '重新发送';
  again.hidden = true;
  item.append(name, bar, state, again);
  list.append(item);
  return { item, bar, state, again };
}

function send(file, shown) {
  shown.again.hidden = true;
  shown.bar.value = 0;
  if (file.size > largest) {
    shown.state.textContent = '照片太大了（最多 30 MB）';
    return;
  }
  shown.state.textContent = '正在上传……';
  const request = new XMLHttpRequest();
  request.open('POST', withToken('/photo'));
  request.setRequestHeader('Content-Type', file.type || 'application/octet-stream');
  request.upload.onprogress = (event) => {
    if (event.lengthComputable)
      shown.bar.value = event.loaded / event.total;
  };
  request.onload = () => {
    let answer = {};
    try {
      answer = JSON.parse(request.responseText);
    } catch (error) {
      answer = {};
    }
    if (request.status === 200) {
      shown.bar.value = 1;
      shown.state.textContent = '已经传到电脑上，正在批改……';
      sent.set(answer.number, shown);
      return;
    }
    shown.state.textContent = answer.message || '没有传成（' + request.status + '）';
    shown.again.hidden = request.status !== 500;
  };
  request.onerror = request.ontimeout = request.onabort = () => {
    shown.state.textContent = '网络断了，这张照片没有传完';
    shown.again.hidden = false;
  };
  shown.again.onclick = () => send(file, shown);
  request.send(file);
}

function chosen(event) {
  for (const file of event.target.files)
    send(file, row(file));
  event.target.value = '';
}

function lookForReports() {
  fetch(withToken('/reports'), { cache: 'no-store' })
    .then((response) => (response.ok ? response.json() : { reports: [] }))
    .then((answer) => {
      for (const report of answer.reports) {
        const shown = sent.get(report.number);
        if (shown)
          shown.state.textContent = report.text;
      }
    })
    .catch(() => {})
    .finally(() => setTimeout(lookForReports, 2000));
}

document.getElementById('camera').addEventListener('change', chosen);
document.getElementById('album').addEventListener('change', chosen);
lookForReports();
